#include "document/painting/selection_painter.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "document/layers/layer_geometry.h"
#include "document/painting/compositor.h"
#include "support/layered_pictures.h"

namespace qm {
namespace {

using Pixels = std::set<std::pair<int, int>>;

struct Scene {
    QSize Picture;
    int Layer;  // 0 is the picture itself; 1 lies on it, offset and stretched
    int Bits;
    double Zoom;
    QPoint Origin;
    TRect Selected;  // in the current layer's pixels
};

void PrintTo(const Scene& scene, std::ostream* out) {
    *out << "layer " << scene.Layer << ", " << scene.Bits << " bits, " << scene.Zoom << "% from " << scene.Origin.x()
         << ',' << scene.Origin.y() << ", selected " << scene.Selected.Width() << 'x' << scene.Selected.Height();
}

constexpr QSize kClient{150, 120};

class SelectionOnScreen : public testing::TestWithParam<Scene> {
protected:
    void SetUp() override {
        const Scene& scene = GetParam();
        document_ = ChartDocument(scene.Picture);
        if (scene.Layer == 1) {
            TIELayer& layer = AddChartLayer(document_, {7, 5, 61, 53});
            layer.Width = 97;
            layer.Height = 71;
        }
        document_.SetCurrentLayer(scene.Layer);
        viewport_ = Viewport::ActualSize(scene.Picture);
        viewport_.SetClientSize(kClient, kClient);
        viewport_.ZoomKeepingCenter(scene.Zoom, scene.Zoom);
        viewport_.SetOrigin(scene.Origin);
        PlaceLayers(viewport_, document_.Layers);

        const TIELayer& layer = document_.Layers[scene.Layer];
        selection_.Mask.AllocateBits(layer.GetBitmap().GetWidth(), layer.GetBitmap().GetHeight(), scene.Bits);
        selection_.SelectRect(scene.Selected, SelectMode::Replace);
        selection_.UpdateMaskFromPolygons();
        selection_.Polygon.AntColorA = clRed;
        selection_.Polygon.AntColorB = clBlue;

        picture_.Allocate(kClient.width(), kClient.height(), ie24RGB);
        for (int y = 0; y < kClient.height(); ++y) {
            std::fill_n(picture_.Row<TRGB>(y), kClient.width(), TRGB{255, 255, 255});  // no layer has that tag
        }
        ComposeLayers(document_, viewport_, picture_, {});
    }

    const TIELayer& Layer() const { return document_.Layers[GetParam().Layer]; }

    // The view pixels that show a selected pixel of the current layer's picture.
    Pixels ShownSelected() const {
        Pixels shown;
        for (int y = 0; y < kClient.height(); ++y) {
            for (int x = 0; x < kClient.width(); ++x) {
                const TRGB pixel = picture_.GetPixelRGB(x, y);
                if (pixel.B == GetParam().Layer && selection_.Mask.IsPointInside(pixel.R, pixel.G))
                    shown.insert({x, y});
            }
        }
        return shown;
    }

    template <typename Draw>
    Pixels Drawn(TRect clip, Draw draw) const {
        TBitmap screen(kClient.width(), kClient.height());
        screen.GetCanvas().Clip = clip.ToQRect();
        SelectionPainter painter(screen.GetCanvas(), viewport_, Layer());
        draw(painter);
        Pixels drawn;
        for (int y = 0; y < kClient.height(); ++y) {
            for (int x = 0; x < kClient.width(); ++x) {
                if (screen.GetCanvas().GetPixel(x, y) != clBlack) drawn.insert({x, y});
            }
        }
        return drawn;
    }

    Pixels MaskOutline(TRect clip = {0, 0, kClient.width(), kClient.height()}) const {
        return Drawn(clip, [&](SelectionPainter& painter) { painter.DrawMaskOutline(selection_, 0); });
    }

    // The rim of the shown pixels. Past the client area the layer goes on as at its edge, unless it ends there.
    Pixels Rim(const Pixels& shown) const {
        const QSize size = Layer().GetBitmap().GetSize();
        const auto selected = [&](int x, int y) {
            const int edgeX = std::clamp(x, 0, kClient.width() - 1);
            const int edgeY = std::clamp(y, 0, kClient.height() - 1);
            const TRGB edge = picture_.GetPixelRGB(edgeX, edgeY);
            const bool endsX = x != edgeX && edge.R == (x < 0 ? 0 : size.width() - 1);
            const bool endsY = y != edgeY && edge.G == (y < 0 ? 0 : size.height() - 1);
            return !endsX && !endsY && shown.contains({edgeX, edgeY});
        };
        Pixels rim;
        for (const auto& [x, y] : shown) {
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if (!selected(x + dx, y + dy)) rim.insert({x, y});
                }
            }
        }
        return rim;
    }

    Document document_;
    Viewport viewport_;
    AreaSelection selection_;
    TIEBitmap picture_;
};

std::string Diff(const Pixels& a, const Pixels& b) {
    std::string out;
    for (const auto& [x, y] : a)
        if (!b.contains({x, y})) out += "+" + std::to_string(x) + "," + std::to_string(y) + " ";
    for (const auto& [x, y] : b)
        if (!a.contains({x, y})) out += "-" + std::to_string(x) + "," + std::to_string(y) + " ";
    return out.substr(0, 600);
}

TEST_P(SelectionOnScreen, TheAntsRimTheShownSelection) {
    const Pixels shown = ShownSelected();
    EXPECT_EQ(Diff(MaskOutline(), Rim(shown)), "");
}

// Zoomed out, or on a stretched layer, a polygon's corners are placed by rounding of their own.
TEST_P(SelectionOnScreen, TheMaskOutlineIsThePolygonOutline) {
    if (GetParam().Layer != 0 || GetParam().Zoom < 100) return;
    const Pixels polygon = Drawn({0, 0, kClient.width(), kClient.height()},
                                 [&](SelectionPainter& painter) { painter.DrawPolygons(selection_.Polygon, false); });
    EXPECT_EQ(Diff(MaskOutline(), polygon), "");
}

TEST_P(SelectionOnScreen, PiecesOfTheViewShowTheSameAnts) {
    const Pixels whole = MaskOutline();
    Pixels pieces;
    for (int y = 0; y < kClient.height(); y += 17) {
        for (int x = 0; x < kClient.width(); x += 13) {
            const Pixels piece = MaskOutline({x, y, x + 13, y + 17});
            pieces.insert(piece.begin(), piece.end());
        }
    }
    EXPECT_EQ(Diff(pieces, whole), "");
}

TEST_P(SelectionOnScreen, TheSurroundIsShadedAndTheSelectionNot) {
    TIEBitmap shaded(picture_);
    SelectionPainter(shaded.GetCanvas(), viewport_, Layer())
        .Shade(selection_.Mask, TIESelectionOptions{iesoMarkOuter}, {.MarkOuterIntensity = 255});
    const Pixels shown = ShownSelected();
    for (int y = 0; y < kClient.height(); ++y) {
        for (int x = 0; x < kClient.width(); ++x) {
            const TRGB before = picture_.GetPixelRGB(x, y);
            const bool ofLayer = before.B == GetParam().Layer;
            const TRGB expected = ofLayer && !shown.contains({x, y}) ? ToRGB(clWhite) : before;
            ASSERT_EQ(shaded.GetPixelRGB(x, y), expected) << x << ',' << y;
        }
    }
}

std::vector<Scene> Scenes() {
    std::vector<Scene> scenes;
    for (const int layer : {0, 1}) {
        for (const int bits : {1, 8}) {
            for (const double zoom : {1.0, 33.0, 66.7, 100.0, 150.0, 250.0, 333.0, 3200.0}) {
                // Within the layer, and all of it; scrolled to a little before its corner, and past that.
                const TRect whole = layer == 0 ? TRect{0, 0, 200, 180} : TRect{0, 0, 61, 53};
                for (const TRect selected : {TRect{11, 9, 40, 31}, whole}) {
                    const QPoint corner = layer == 0 ? selected.TopLeft()
                                                     : QPoint(7 + selected.Left * 97 / 61, 5 + selected.Top * 71 / 53);
                    for (const QPoint shift : {QPoint(-3, -3), QPoint(5, 4)}) {
                        scenes.push_back({{200, 180}, layer, bits, zoom, (corner + shift) * zoom / 100, selected});
                    }
                }
            }
        }
    }
    return scenes;
}

INSTANTIATE_TEST_SUITE_P(Zooms, SelectionOnScreen, testing::ValuesIn(Scenes()));

}  // namespace
}  // namespace qm
