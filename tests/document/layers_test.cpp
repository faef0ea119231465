#include <gtest/gtest.h>

#include "document/layers/layer_baking.h"
#include "document/layers/layer_geometry.h"
#include "document/layers/layers_stream.h"
#include "imagecore/bitmap/bitmap_equality.h"
#include "platform/io/memory_stream.h"
#include "support/layered_pictures.h"

namespace qm {
namespace {

// One letter for each layer; a capital is the mask of the one before it.
LayerStack StackOf(const QString& names, int current) {
    LayerStack layers;
    while (layers.GetCount() < names.size()) layers.Add(std::make_unique<TIELayer>());
    for (int index = 0; index < names.size(); ++index) {
        layers[index].Name = names[index];
        layers[index].IsMask = names[index].isUpper();
    }
    layers.SetCurrentIndex(current);
    return layers;
}

// The names, and after a colon the current one.
std::string Describe(const LayerStack& layers) {
    QString names;
    for (const TIELayer& layer : layers.All()) names += layer.Name;
    return (names + ':' + layers.Current().Name).toStdString();
}

TEST(LayerStack, RemovesALayerWithItsMask) {
    const std::tuple<QString, int, int, std::string> cases[] = {
        {"a", 0, 0, "a:a"},
        {"aA", 1, 0, "aA:A"},
        {"ab", 0, 0, "b:b"},
        {"abBc", 3, 1, "ac:c"},
        {"abBc", 2, 1, "ac:c"},
        {"abcC", 3, 2, "ab:b"},
        {"abc", 0, 2, "ab:a"},
        {"abc", 1, 7, "abc:b"},
        // A mask of a mask goes too, and masks no other layer.
        {"abBC", 3, 1, "a:a"},
        {"abcCD", 1, 2, "ab:b"},
        {"abBCc", 4, 2, "abc:c"},
        {"aABC", 2, 0, "aABC:B"},
    };
    for (const auto& [names, current, index, expected] : cases) {
        LayerStack layers = StackOf(names, current);
        layers.Remove(index);
        EXPECT_EQ(Describe(layers), expected);
    }
}

TEST(LayerStack, MovesALayerWithItsMask) {
    const std::tuple<QString, int, int, std::string> cases[] = {
        {"abcd", 1, 3, "acdb:b"},
        {"abcd", 3, 0, "dabc:b"},
        {"abBcd", 1, 2, "acbBd:b"},
        {"abBcd", 1, 3, "acbBd:b"},
        {"abBcd", 1, 4, "acdbB:b"},
        {"abcC", 2, 3, "abcC:b"},
        {"abcCd", 2, 1, "acCbd:b"},
        {"abc", 1, 3, "abc:b"},
        // No layer lands between another and its mask.
        {"abcC", 1, 2, "acCb:b"},
        {"abBc", 3, 2, "acbB:b"},
        {"abBcCd", 1, 3, "acCbBd:b"},
        {"abBcC", 3, 2, "acCbB:b"},
        {"abBc", 2, 3, "acbB:b"},
        {"abcC", 3, 1, "cCab:b"},
        // A mask of a mask stays on it, wherever the three go.
        {"abBCc", 1, 0, "bBCac:b"},
        {"abBCc", 4, 3, "acbBC:b"},
        {"abBCc", 3, 4, "acbBC:b"},
        {"abBCcD", 1, 4, "acDbBC:b"},
    };
    for (const auto& [names, from, to, expected] : cases) {
        LayerStack layers = StackOf(names, 1);
        layers.Move(from, to);
        EXPECT_EQ(Describe(layers), expected);
    }
}

TEST(LayerStack, StepsDownPastUnselectableLayers) {
    LayerStack layers = StackOf("abc", 0);
    layers[2].Selectable = false;
    layers.SetCurrentIndex(2);
    EXPECT_EQ(layers.GetCurrentIndex(), 1);
    layers.SkipUnselectableLayers = false;
    layers.SetCurrentIndex(2);
    EXPECT_EQ(layers.GetCurrentIndex(), 2);
    EXPECT_THROW(layers[3], Exception);
}

TEST(LayerStack, SynchronisingGrowsLayersTransparently) {
    Document document = ChartDocument({100, 50});
    AddChartLayer(document, {0, 0, 200, 80});
    document.Layers.LayersSync = true;
    document.SyncLayers();
    const TIEBitmap& canvas = document.Layers.Canvas().GetBitmap();
    ASSERT_EQ(canvas.GetSize(), QSize(200, 80));
    EXPECT_EQ(canvas.GetPixelRGB(150, 10), ToRGB(clWhite));
    EXPECT_EQ(canvas.GetAlphaPixel(150, 10), 0);
    EXPECT_EQ(canvas.GetAlphaPixel(99, 49), 255);
}

TEST(LayerGeometry, PicksThroughTransparentPixels) {
    Document document = ChartDocument({100, 100});
    AddChartLayer(document, {20, 20, 30, 30}).GetBitmap().SetAlphaPixel(5, 6, 0);
    const Viewport viewport = Viewport::ActualSize({100, 100});
    PlaceLayers(viewport, document.Layers);
    EXPECT_EQ(FindLayerAt(viewport, document.Layers, {25, 25}, {}), 1);
    EXPECT_EQ(FindLayerAt(viewport, document.Layers, {25, 26}, {}), 0);
    EXPECT_EQ(FindLayerAt(viewport, document.Layers, {25, 26}, {.TransparentToo = true}), 1);
    EXPECT_EQ(FindLayerAt(viewport, document.Layers, {100, 26}, {}), -1);
    EXPECT_EQ(GetLayerGripAt(viewport, document.Layers[1], {55, 15}), Grip::TopRight);
    EXPECT_EQ(GetLayerGripAt(viewport, document.Layers[1], {35, 50}), Grip::Bottom);
}

TEST(LayerBaking, AQuarterTurnStaysAboutItsCentre) {
    Document document = ChartDocument({100, 100});
    TIELayer& layer = AddChartLayer(document, {30, 40, 40, 20});
    layer.SetRotation(720);
    EXPECT_FALSE(layer.IsRotated());
    layer.SetRotation(90);
    ApplyLayerRotation(layer, rfNone, clWhite);
    EXPECT_EQ(layer.GetBitmap().GetSize(), QSize(20, 40));
    EXPECT_LE((layer.GetPos() - QPoint(40, 30)).manhattanLength(), 2);
    EXPECT_EQ(layer.GetBitmap().GetPixelRGB(0, 0), ChartColor(39, 0, 1));
    EXPECT_FALSE(layer.IsRotated());
}

TEST(LayerBaking, CroppingLeavesThePixelsWhereTheyWereShown) {
    Document document = ChartDocument({100, 100});
    TIELayer& layer = AddChartLayer(document, {10, 10, 40, 40});
    layer.Width = 80;
    layer.GetBitmap().GetAlphaChannel()->Fill(0);
    layer.GetBitmap().GetAlphaChannel()->FillRect(5, 8, 14, 27, 255);
    CropLayerToOpaque(layer);
    EXPECT_EQ(QRect(layer.GetPos(), layer.GetSize()), QRect(20, 18, 20, 20));
    EXPECT_EQ(layer.GetBitmap().GetPixelRGB(0, 0), ChartColor(5, 8, 1));
}

TEST(LayerBaking, ATurnedLayerIsCroppedInPlace) {
    Document document = ChartDocument({100, 100});
    TIELayer& layer = AddChartLayer(document, {10, 10, 40, 40});
    layer.SetRotation(180);
    CropLayer(layer, {0, 0, 9, 19});
    EXPECT_LE((RotatedBoxOf(layer).TopLeft() - QPoint(40, 30)).manhattanLength(), 1);  // corners are truncated
}

TEST(LayerRecord, CarriesIdentityPropertiesAndPixels) {
    Document document = ChartDocument({10, 10});
    TIELayer& layer = AddChartLayer(document, {3, -4, 6, 5});
    layer.Name = "Ёж";
    layer.SetRotation(12.5);
    TMemoryStream stream;
    layer.SaveToStream(stream, true);
    EXPECT_EQ(stream.GetSize(), 127 + layer.GetBitmap().RawSize());

    TIELayer copy;
    copy.UserData = {1};
    stream.SetPosition(0);
    copy.LoadFromStream(stream);
    EXPECT_EQ(std::tie(copy.GUID, copy.PosY, copy.Name, copy.Rotate),
              std::tie(layer.GUID, layer.PosY, layer.Name, layer.Rotate));
    EXPECT_TRUE(IEBitmapsEqual(copy.GetBitmap(), layer.GetBitmap()));
    EXPECT_EQ(copy.UserData, Bytes{1});
}

Bytes Saved(Document& document, int format) {
    TMemoryStream stream;
    SaveLayersToStream(document, stream, format);
    return stream.Take();
}

bool Load(Bytes bytes) {
    Document document;
    TMemoryStream stream(std::move(bytes));
    return LoadLayersFromStream(document, stream);
}

TEST(LayersStream, SavingLeavesTheSelectionAndTheCurrentLayerAlone) {
    Document document = ChartDocument({100, 100});
    AddChartLayer(document, {0, 0, 5, 5});
    document.SetCurrentLayer(0);
    document.SyncLayers();
    document.Selection.SelectRect({10, 10, 60, 60}, SelectMode::Replace);
    document.Selection.UpdateMaskFromPolygons();
    Saved(document, kDeflatedLayerPictures);
    EXPECT_EQ(document.Layers.GetCurrentIndex(), 0);
    EXPECT_EQ(document.Selection.GetBounds(), (TRect{10, 10, 59, 59}));
    EXPECT_TRUE(document.Selection.Polygon.IsRectangle());
}

TEST(LayersStream, EveryTruncationFails) {
    Document document = ChartDocument({4, 3});
    AddChartLayer(document, {1, 1, 2, 2}).Name = "two";
    for (const int format : {kDeflatedLayerPictures, kRawLayerPictures}) {
        const Bytes whole = Saved(document, format);
        EXPECT_TRUE(Load(whole));
        for (auto end = whole.begin(); end != whole.end(); ++end) {
            if (end - whole.begin() < 25) {
                EXPECT_FALSE(Load({whole.begin(), end}));
            } else {
                EXPECT_THROW(Load({whole.begin(), end}), Exception);
            }
        }
    }
}

TEST(LayersStream, RefusesHostileFields) {
    Document document = ChartDocument({4, 3});
    AddChartLayer(document, {1, 1, 2, 2});
    const Bytes sound = Saved(document, kRawLayerPictures);
    constexpr int kRecord = 25;
    constexpr int kRecordSize = 57;
    const std::pair<int, std::int32_t> damages[] = {
        {21, INT32_MAX},                                          // the count
        {kRecord + 6, INT32_MIN},                                 // PosX
        {kRecord + 28, INT32_MAX},                                // Width
        {kRecord + 38, INT32_MAX},                                // the name's length
        {kRecord + 49, INT32_MAX},                                // the picture's position
        {kRecord + kRecordSize + 49, kRecord + 2 * kRecordSize},  // two layers, one picture
        {kRecord + 2 * kRecordSize, -1},                          // the picture's length
    };
    for (const auto& [offset, value] : damages) {
        Bytes damaged = sound;
        Store<std::int32_t>(&damaged[offset], value, ByteOrder::Little);
        EXPECT_THROW(Load(damaged), EReadError) << "at " << offset;
    }
}

}  // namespace
}  // namespace qm
