#include <gmock/gmock.h>

#include <QCryptographicHash>
#include <random>

#include "document/layers/layer_baking.h"
#include "document/objects/object_geometry.h"
#include "document/objects/object_stream.h"
#include "imagecore/processing/lumivex_proc.h"
#include "imagecore/region/cropping.h"
#include "imageio/io_startup.h"
#include "imageview/vector/lumivex_vect.h"
#include "platform/io/memory_stream.h"
#include "platform/scoped.h"
#include "support/sample_objects.h"

namespace qm {
namespace {

constexpr int kRoundsPerSeed = 28;
constexpr int kStepsPerRound = 25;
constexpr QSize kCanvas{40, 30};
constexpr int kMostLayers = 8;
constexpr int kMostObjects = 8;
constexpr int kLongestSide = 120;
// Pictures of files and of the clipboard come in all of them.
constexpr TIEPixelFormat kPixelFormats[] = {ie1g,  ie8p,   ie8g,    ie16g,    ie24RGB,
                                            ie32f, ieCMYK, ieRGB48, ieCIELab, ie32RGB};

// What undo must bring back of a document, one line for each layer and one for the objects, and what they show
// together. Identities are left out where a project stream, which does not hold them, is compared.
struct Digest {
    std::vector<std::string> Lines;
    bool operator==(const Digest&) const = default;
};

void PrintTo(const Digest& digest, std::ostream* out) {
    for (const std::string& line : digest.Lines) *out << "\n    " << line;
}

class Hash {
public:
    void Add(const void* data, qsizetype length) { hash_.addData({static_cast<const char*>(data), length}); }
    template <typename T>
    void Add(const T& value) {
        Add(&value, sizeof value);
    }
    std::string Hex() const { return hash_.result().toHex().left(16).toStdString(); }

private:
    QCryptographicHash hash_{QCryptographicHash::Sha1};
};

// A picture without an alpha channel counts as opaque.
std::string PixelsOf(const TIEBitmap& bitmap) {
    Hash pixels;
    const int rowBytes = (bitmap.GetWidth() * bitmap.GetBitCount() + 7) / 8;
    for (int y = 0; y < bitmap.GetHeight(); ++y) pixels.Add(bitmap.GetScanLine(y), rowBytes);
    for (int i = 0; i < bitmap.GetPaletteLength(); ++i) pixels.Add(bitmap.GetPaletteColor(i));
    const TIEBitmap* channel = bitmap.GetAlphaChannel();
    if (channel && channel->GetSize() != bitmap.GetSize()) return "an alpha channel of another size";
    Hash alpha;
    const Bytes opaque(bitmap.GetWidth(), 255);
    for (int y = 0; y < bitmap.GetHeight(); ++y) {
        alpha.Add(channel ? channel->GetScanLine(y) : opaque.data(), bitmap.GetWidth());
    }
    return QStringLiteral("%1x%2 f%3 %4 a%5")
        .arg(bitmap.GetWidth())
        .arg(bitmap.GetHeight())
        .arg(bitmap.GetPixelFormat())
        .arg(QString::fromStdString(pixels.Hex()), QString::fromStdString(alpha.Hex()))
        .toStdString();
}

// A mask counts by its grey, to which composing turns its picture when it is shown.
std::string PixelsOf(const TIELayer& layer) {
    if (!layer.IsMask || layer.GetBitmap().GetPixelFormat() == ie8g) return PixelsOf(layer.GetBitmap());
    TIEBitmap grey = layer.GetBitmap();
    grey.SetPixelFormat(ie8g);
    grey.RemoveAlphaChannel();
    return PixelsOf(grey);
}

Digest DigestOf(TLumivexVect& view, bool withIdentities = true) {
    Digest digest;
    for (const TIELayer& layer : view.GetDocument().Layers.All()) {
        const QString identity = withIdentities ? layer.GUID.toString(QUuid::WithoutBraces).left(8) : "";
        digest.Lines.push_back(QStringLiteral("%1%2 at %3,%4 shown %5x%6 t%7 r%8 (%9,%10) v%11 %12")
                                   .arg(identity, layer.IsMask ? " mask" : "")
                                   .arg(layer.PosX)
                                   .arg(layer.PosY)
                                   .arg(layer.Width)
                                   .arg(layer.Height)
                                   .arg(layer.Transparency)
                                   .arg(layer.Rotate)
                                   .arg(layer.RotateCenterX)
                                   .arg(layer.RotateCenterY)
                                   .arg(layer.Visible)
                                   .arg(QString::fromStdString(PixelsOf(layer)))
                                   .toStdString());
    }
    // A record begins with its handle, which a stream that is read back numbers afresh.
    Hash objects;
    for (const int hobj : view.Objects().DrawOrder()) {
        TMemoryStream record;
        SaveObjectToStream(view.Objects(), record, hobj);
        objects.Add(record.Data().data() + sizeof(std::int32_t), std::ssize(record.Data()) - 4);
    }
    digest.Lines.push_back(std::to_string(view.GetObjectsCount()) + " objects " + objects.Hex());
    TIEBitmap flat;
    view.DrawLayersTo(flat);
    digest.Lines.push_back("shown " + PixelsOf(flat));
    return digest;
}

// The layer that a mask belongs to is the nearest layer below that is no mask.
std::map<QUuid, QUuid> OwnersOfMasks(const LayerStack& layers) {
    std::map<QUuid, QUuid> owners;
    QUuid owner;
    for (const TIELayer& layer : layers.All()) {
        if (!layer.IsMask) owner = layer.GUID;
        if (layer.IsMask) owners[layer.GUID] = owner;
    }
    return owners;
}

// Works a vector view as the editor does, each step after the undo entry that the editor saves for it; other steps
// stand for what the library's callers do, masks among them. Then it undoes every step and redoes them all.
class UndoModel : public testing::Test {
protected:
    UndoModel() {
        EnsureImageIOInstalled();
        view.ObjAutoUndo = true;
        view.ObjUndoMode = ieumShared;
        view.SelectionBase = iesbBitmap;
        view.SetBackground(clSilver);
        proc.UndoLimit = kStepsPerRound + 1;
        StartAfresh();
    }

    void StartAfresh() {
        view.RemoveAllObjects();
        view.ClearLayers();
        view.GetIEBitmap()->Assign(PlainPicture(kCanvas.width(), kCanvas.height(), clWhite));
        proc.ClearUndo();
        proc.ClearRedo();
    }

    void Step() {
        using Action = void (UndoModel::*)();
        // A step is listed as often as it is to be likely.
        static constexpr Action kSteps[] = {
            &UndoModel::AddPicture,  &UndoModel::AddPicture,      &UndoModel::AddMask,      &UndoModel::RemoveLayer,
            &UndoModel::MoveLayer,   &UndoModel::RotateLayer,     &UndoModel::RotateLayer,  &UndoModel::FillArea,
            &UndoModel::ApplyEffect, &UndoModel::ApplyEffect,     &UndoModel::DeleteArea,   &UndoModel::DeleteArea,
            &UndoModel::DragLayer,   &UndoModel::TurnLayer,       &UndoModel::Reframe,      &UndoModel::AddObject,
            &UndoModel::AddObject,   &UndoModel::ChangeObject,    &UndoModel::RemoveObject, &UndoModel::RotateObject,
            &UndoModel::PasteObject, &UndoModel::CropToSelection, &UndoModel::SetCanvas,
        };
        (this->*OneOf(kSteps))();
        view.Deselect();
        view.UnSelAllObjects();
    }

    // Now and then the undo limit keeps fewer entries than the round makes, and only those can be undone.
    void Round() {
        if (IsOvergrown()) StartAfresh();
        const int kept = OneIn(4) ? 1 + Below(kStepsPerRound) : kStepsPerRound;
        proc.UndoLimit = kept;
        std::vector<Digest> states{DigestOf(view)};
        std::vector<std::string> steps{""};
        for (int step = 1; step <= kStepsPerRound; ++step) {
            const auto owners = OwnersOfMasks(view.GetDocument().Layers);
            Step();
            SCOPED_TRACE(testing::Message() << "step " << step << ", " << last_);
            ExpectMasksKeepTheirLayers(owners);
            // Exactly one entry for each step, else an undo would take back another.
            ASSERT_EQ(proc.UndoCount(), std::min(step, kept));
            states.push_back(DigestOf(view));
            steps.push_back(last_);
        }
        const int first = kStepsPerRound - kept + 1;
        for (int step = kStepsPerRound; step >= first; --step) {
            SCOPED_TRACE(testing::Message() << "undo of step " << step << ", " << steps[step]);
            proc.Undo(true);
            proc.ClearLastUndo();
            ASSERT_EQ(DigestOf(view), states[step - 1]);
        }
        ASSERT_FALSE(proc.CanUndo());
        for (int step = first; step <= kStepsPerRound; ++step) {
            SCOPED_TRACE(testing::Message() << "redo of step " << step << ", " << steps[step]);
            proc.Redo();
            proc.ClearLastRedo();
            ASSERT_EQ(DigestOf(view), states[step]);
        }
        ASSERT_FALSE(proc.CanUndo());
        ASSERT_FALSE(proc.CanRedo());
        ExpectToReload();
    }

    // A mask goes with its layer, or alone, but never comes to mask another.
    void ExpectMasksKeepTheirLayers(const std::map<QUuid, QUuid>& before) {
        const LayerStack& layers = view.GetDocument().Layers;
        for (const auto& [mask, owner] : OwnersOfMasks(layers)) {
            const auto found = before.find(mask);
            if (found != before.end()) {
                EXPECT_EQ(owner, found->second) << "a mask changed its layer";
            }
        }
    }

    void ExpectToReload() {
        TMemoryStream stream;
        view.SaveProjectToStream(stream);
        TLumivexVect reader;
        reader.SetBackground(view.GetBackground());
        stream.SetPosition(0);
        ASSERT_TRUE(reader.LoadProjectFromStream(stream));
        // A project file holds no turns of layers.
        ASSERT_EQ(reader.GetLayerCount(), view.GetLayerCount());
        for (int index = 0; index < view.GetLayerCount(); ++index) {
            const TIELayer& layer = view.GetLayer(index);
            reader.GetLayer(index).SetRotation(layer.Rotate);
            reader.GetLayer(index).RotateCenterX = layer.RotateCenterX;
            reader.GetLayer(index).RotateCenterY = layer.RotateCenterY;
        }
        EXPECT_EQ(DigestOf(reader, false), DigestOf(view, false));
    }

    // Steps

    void AddPicture() {
        if (Full()) return Reframe();
        last_ = "add a picture";
        proc.SaveUndo(ieusProject);
        view.AddLayer();
        view.GetIEBitmap()->Assign(AnyPicture(OneIn(2) ? ie24RGB : OneOf(kPixelFormats)));
        view.GetCurrentLayer().SetPos(AnyPoint());
    }

    // On the top layer, which may be a mask already. Masks are hidden, as those of the files that have them.
    void AddMask() {
        if (Full()) return RemoveLayer();
        last_ = "add a mask";
        proc.SaveUndo(ieusProject);
        const QPoint position = view.GetLayer(view.GetLayerCount() - 1).GetPos();
        view.AddLayer();
        view.GetIEBitmap()->Assign(AnyPicture(ie8g));
        view.GetIEBitmap()->RemoveAlphaChannel();
        view.GetCurrentLayer().IsMask = true;
        view.GetCurrentLayer().Visible = false;
        view.GetCurrentLayer().SetPos(position);
    }

    void RemoveLayer() {
        const int index = AnyLayer(0);
        last_ = "remove layer " + std::to_string(index);
        proc.SaveUndo(ieusProject);
        view.RemoveLayer(index);
    }

    void MoveLayer() {
        const int from = AnyLayer(0);
        const int to = AnyLayer(0);
        last_ = "move layer " + std::to_string(from) + " to " + std::to_string(to);
        proc.SaveUndo(ieusProject);
        view.MoveLayer(from, to);
    }

    // Stretched layers are resampled first, which the current picture alone could not undo.
    void RotateLayer() {
        if (!MakePictureCurrent()) return AddPicture();
        const double angle = OneOf({90.0, -90.0, 30.0});
        last_ = "rotate layer " + std::to_string(view.GetCurrentLayerIndex()) + " by " + std::to_string(angle);
        const bool stretched = std::ranges::any_of(view.GetDocument().Layers.All(), &TIELayer::HasDisplaySize);
        proc.SaveUndo(stretched ? ieusProject : ieusImage);
        const ScopedValue withoutUndo(proc.AutoUndo, false);
        view.ApplyLayerSizes(TLumivexView::kAllLayers);
        proc.Rotate(angle, true, ierBicubic);
    }

    void FillArea() {
        if (!MakePictureCurrent() || !SelectSomething()) return ApplyEffect();
        last_ = "fill in layer " + std::to_string(view.GetCurrentLayerIndex());
        proc.SaveUndo(ieusImage);
        view.GetIEBitmap()->SetPixelFormat(ie24RGB);
        view.SetAlphaInSelection(255);
        view.FillSelection(ToRGB(AnyColor()));
    }

    // These save their undo entries themselves. Each but the shadow works on the selection, or on the whole layer.
    void ApplyEffect() {
        const int index = AnyLayer(0);
        view.SetCurrentLayer(index);
        const int effect = Below(3);
        last_ = "effect " + std::to_string(effect) + " on layer " + std::to_string(index);
        if (effect < 2 && !SelectSomething()) {
            const TIEBitmap& picture = *view.GetIEBitmap();
            view.Select(0, 0, picture.GetWidth(), picture.GetHeight());
        }
        switch (effect) {
            case 0: return proc.Blur(5);
            case 1: return proc.Minimum(2);
            default: return proc.AddSoftShadow(5, Below(9) - 4, Below(9) - 4, true, AnyColor(), Below(101));
        }
    }

    // Deleting a part of a layer leaves what stays visible of it, which may be a single row.
    void DeleteArea() {
        if (!MakePictureCurrent() || !SelectSomething()) return AddObject();
        const int index = view.GetCurrentLayerIndex();
        last_ = "delete an area of layer " + std::to_string(index);
        proc.SaveUndo(ieusProject);
        view.SetAlphaInSelection(0);
        view.CropLayersToOpaque(index);
    }

    // As the mouse moves or stretches a layer.
    void DragLayer() {
        if (view.GetLayerCount() == 1) return AddPicture();
        const int index = AnyLayer(1);
        last_ = "drag layer " + std::to_string(index);
        proc.SaveUndo(ieusLayers);
        TIELayer& layer = view.GetLayer(index);
        if (OneIn(2)) {
            layer.SetPos(layer.GetPos() + QPoint(Below(11) - 5, Below(11) - 5));
        } else {
            layer.Width = 1 + Below(kCanvas.width());
            layer.Height = 1 + Below(kCanvas.height());
        }
    }

    // As the mouse turns the current layer.
    void TurnLayer() {
        if (view.GetLayerCount() == 1) return AddPicture();
        view.SetCurrentLayer(AnyLayer(1));
        last_ = "turn layer " + std::to_string(view.GetCurrentLayerIndex());
        proc.SaveUndo(ieusLayersAndImage);
        view.GetCurrentLayer().SetRotation(OneOf({0.0, 15.0, 90.0, -45.0}));
    }

    // Crop to a layer, or fit the canvas to what it holds.
    void Reframe() {
        const TRect frame = TRect::Sized(Below(21) - 10, Below(21) - 10, 10 + Below(40), 10 + Below(30));
        last_ = "reframe the canvas";
        view.SetCurrentLayer(0);
        proc.SaveUndo(ieusProject);
        TIEBitmap& canvas = *view.GetIEBitmap();
        canvas.SetPixelFormat(ie24RGB);
        canvas.ResizeCanvas(frame.Width(), frame.Height(), ColorToRGB(clWhite), 255);
        for (const int hobj : view.Objects().DrawOrder()) MoveObjectBy(view.Objects()[hobj], -frame.TopLeft());
        for (TIELayer& layer : view.GetDocument().Layers.All() | std::views::drop(1)) {
            layer.SetPos(layer.GetPos() - frame.TopLeft());
        }
    }

    // As the editor crops the current layer, which stays where it was shown, or the canvas, which moves the rest.
    void CropToSelection() {
        if (OneIn(3) || !MakePictureCurrent()) view.SetCurrentLayer(0);
        if (!SelectSomething()) return Reframe();
        const int index = view.GetCurrentLayerIndex();
        last_ = "crop layer " + std::to_string(index) + " to the selection";
        proc.SaveUndo(ieusProject);
        TBitmap selected;
        view.CopySelectionTo(selected);
        TIEBitmap pixels;
        pixels.Assign(selected);
        const QPoint corner(view.GetSelX1(), view.GetSelY1());
        const TRect box = TRect::Sized(corner.x(), corner.y(), selected.GetWidth() - 1, selected.GetHeight() - 1);
        if (index > 0) {
            CropLayer(view.GetCurrentLayer(), box);
        } else {
            CropBitmap(*view.GetIEBitmap(), box);
            for (const int hobj : view.Objects().DrawOrder()) MoveObjectBy(view.Objects()[hobj], -corner);
            for (TIELayer& layer : view.GetDocument().Layers.All() | std::views::drop(1)) {
                layer.SetPos(layer.GetPos() - corner);
            }
        }
        view.GetIEBitmap()->AssignImage(std::move(pixels));
    }

    // A blank canvas of another size.
    void SetCanvas() {
        last_ = "set the canvas";
        view.SetCurrentLayer(0);
        proc.SaveUndo(ieusProject);
        view.GetIEBitmap()->Assign(PlainPicture(1 + Below(50), 1 + Below(40), AnyColor()));
    }

    void AddObject() {
        if (view.GetObjectsCount() >= kMostObjects) return RemoveObject();
        last_ = "add an object";
        proc.SaveUndo(ieusObjects);
        const QPoint corner = AnyPoint();
        TIEVObjRecord& object = qm::AddObject(view.Objects(), OneOf({iokLine, iokBox, iokEllipse, iokAngle}),
                                              TRect::Sized(corner.x(), corner.y(), 1 + Below(20), 1 + Below(20)));
        object.BrushColor = AnyColor();
        object.BrushStyle = bsSolid;
    }

    void ChangeObject() {
        const int hobj = AnyObject();
        if (hobj < 0) return AddObject();
        last_ = "change object " + std::to_string(hobj);
        proc.SaveUndo(ieusObjects);
        TIEVObjRecord& object = view.Objects()[hobj];
        switch (Below(3)) {
            case 0: object.Transparency = Below(256); break;
            case 1:
                object.SoftShadow = {true, 1.0 + Below(3), Below(5), Below(5), Below(101), ToRGB(AnyColor())};
                break;
            default: MoveObjectBy(object, {Below(11) - 5, Below(11) - 5});
        }
    }

    void RemoveObject() {
        const int hobj = AnyObject();
        if (hobj < 0) return AddObject();
        last_ = "remove object " + std::to_string(hobj);
        proc.SaveUndo(ieusObjects);
        const ScopedValue withoutUndo(view.ObjAutoUndo, false);
        view.RemoveObject(hobj);
    }

    void RotateObject() {
        const int hobj = AnyObject();
        if (hobj < 0) return AddObject();
        last_ = "rotate object " + std::to_string(hobj);
        proc.SaveUndo(ieusObjects);
        view.RotateObject(hobj, ierObject, OneOf({90.0, -90.0, 180.0, 270.0, 33.0}));
    }

    // The copy takes the place of the selected object, if there is one, which saves its undo entry itself.
    void PasteObject() {
        const int hobj = AnyObject();
        if (hobj < 0 || view.GetObjectsCount() >= kMostObjects) return AddObject();
        last_ = "paste a copy of object " + std::to_string(hobj);
        view.AddSelObject(hobj);
        view.CopySelObjectsToClipboard();
        view.UnSelAllObjects();
        if (OneIn(2)) view.AddSelObject(AnyObject());
        view.PasteObjectsFromClipboard(Below(21) - 10, Below(21) - 10);
    }

    // Choices

    int Below(int limit) { return static_cast<int>(random_() % static_cast<unsigned>(limit)); }
    bool OneIn(int count) { return Below(count) == 0; }
    template <typename T>
    T OneOf(std::initializer_list<T> choices) {
        return choices.begin()[Below(static_cast<int>(choices.size()))];
    }
    template <typename T, std::size_t Count>
    T OneOf(const T (&choices)[Count]) {
        return choices[Below(Count)];
    }

    // Shadows and turns make pictures larger, and with them the time of a step.
    bool IsOvergrown() {
        const auto isLarge = [](const TIELayer& layer) {
            return std::max(layer.GetBitmap().GetWidth(), layer.GetBitmap().GetHeight()) > kLongestSide;
        };
        return std::ranges::any_of(view.GetDocument().Layers.All(), isLarge);
    }
    bool Full() const { return view.GetLayerCount() >= kMostLayers; }
    // The canvas when there is no other.
    int AnyLayer(int lowest) {
        const int count = view.GetLayerCount();
        return count > lowest ? lowest + Below(count - lowest) : 0;
    }
    int AnyObject() {
        const std::vector<int>& order = view.Objects().DrawOrder();
        return order.empty() ? -1 : order[Below(static_cast<int>(order.size()))];
    }
    QPoint AnyPoint() { return {Below(kCanvas.width() + 10) - 5, Below(kCanvas.height() + 10) - 5}; }
    TColor AnyColor() { return MakeColor(Below(256), Below(256), Below(256)); }

    // Small, and often a single row or column; now and then with transparent parts.
    TIEBitmap AnyPicture(TIEPixelFormat format) {
        const auto side = [this] { return OneIn(3) ? 1 : 1 + Below(14); };
        TIEBitmap picture(side(), side(), format);
        for (int y = 0; y < picture.GetHeight(); ++y) {
            std::generate_n(picture.GetScanLine(y), picture.GetRowLen(), [this] { return Below(256); });
        }
        if (format == ie32f) {
            for (int y = 0; y < picture.GetHeight(); ++y) {
                auto* row = reinterpret_cast<float*>(picture.GetScanLine(y));
                std::generate_n(row, picture.GetWidth(), [this] { return static_cast<float>(Below(1001)) / 1000; });
            }
        }
        for (int i = 0; i < picture.GetPaletteLength(); ++i) picture.SetPaletteColor(i, ToRGB(AnyColor()));
        if (format != ie8g && OneIn(2)) {
            TIEBitmap& alpha = *picture.GetAlphaChannel();
            alpha.Full = false;
            for (int y = 0; y < alpha.GetHeight(); ++y) {
                for (int x = 0; x < alpha.GetWidth(); ++x) alpha.SetBytePixel(x, y, OneOf({0, 0, 128, 255, 255}));
            }
        }
        return picture;
    }

    // A layer above the canvas that is no mask; false when there is none.
    bool MakePictureCurrent() {
        std::vector<int> pictures;
        for (int index = 1; index < view.GetLayerCount(); ++index) {
            if (!view.GetLayer(index).IsMask) pictures.push_back(index);
        }
        if (pictures.empty()) return false;
        view.SetCurrentLayer(pictures[Below(static_cast<int>(pictures.size()))]);
        return true;
    }

    // In pixels of the current layer.
    bool SelectSomething() {
        const QSize size = view.GetIEBitmap()->GetSize();
        const int x = Below(size.width());
        const int y = Below(size.height());
        view.Select(x, y, x + 1 + Below(size.width()), y + 1 + Below(size.height()));
        return view.HasSelection() && !view.GetSelection().Mask.IsEmpty();
    }

    TLumivexVect view;
    TLumivexProc& proc = view.GetProc();
    std::mt19937 random_;
    std::string last_;
};

// QUILLOMARK_TEST_SEED chooses another run.
TEST_F(UndoModel, EveryStepIsUndoneAndRedoneExactly) {
    const bool chosen = qEnvironmentVariableIsSet("QUILLOMARK_TEST_SEED");
    const auto seeds =
        chosen ? std::vector{qEnvironmentVariableIntValue("QUILLOMARK_TEST_SEED")} : std::vector{1, 2, 3};
    for (const int seed : seeds) {
        random_.seed(static_cast<unsigned>(seed));
        StartAfresh();
        for (int round = 1; round <= kRoundsPerSeed; ++round) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", round " << round);
            ASSERT_NO_FATAL_FAILURE(Round());
        }
    }
}

}  // namespace
}  // namespace qm
