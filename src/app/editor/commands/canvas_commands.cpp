#include "app/editor/commands/canvas_commands.h"

#include <climits>
#include <ranges>

#include "app/settings/gui_settings.h"
#include "app/windows/message_boxes.h"
#include "document/layers/layer_baking.h"
#include "imagecore/bitmap/bitmap_bounds.h"
#include "imagecore/bitmap/staging.h"
#include "imagecore/region/cropping.h"
#include "platform/errors.h"

namespace qm {
namespace {

TIEBitmap BlankPicture(QSize size, TColor color) {
    const WaitCursor busy;
    TIEBitmap picture;
    picture.SetLocation(ieTBitmap);
    picture.AllocateOrThrow(size.width(), size.height(), ie24RGB);
    picture.Fill(ColorToRGB(color));
    return picture;
}

auto LayersAboveCanvas(TLumivexView& view) {
    return view.GetDocument().Layers.All() | std::views::drop(1);
}

// Shows the dialog, and has `apply` make the canvas that it describes.
void AskForCanvas(TNewScreenshotForm& dialog, const std::function<void(QSize size, TColor color)>& apply) {
    if (!dialog.Execute()) return;
    try {
        apply(dialog.GetCanvasSize(), dialog.pnlBackGroundColor->GetColor());
    } catch (const EOutOfMemory&) {
        ShowMessage(dialog.parentWidget(), kIncorrectValues);
    }
}

}  // namespace

CanvasCommands::CanvasCommands(Editor& editor)
    : NewScreenshotForm(*new TNewScreenshotForm(&editor.Window)), editor_(editor), view_(editor.LumivexVect) {}

void CanvasCommands::NewScreenshot(int width, int height, TColor color) {
    TIEBitmap blank = BlankPicture({width, height}, color);
    view_.RemoveAllObjects();
    view_.ClearLayers();
    SetBlankCanvas(std::move(blank), color);
    editor_.DocumentReplaced(kUntitled);
}

void CanvasCommands::NewFromStoredSize() {
    TNewScreenshotForm& form = NewScreenshotForm;
    const GuiSettings defaults;
    if (form.GetCanvasSize().width() < 1) form.edWidth->setText(defaults.NewWidth);
    if (form.GetCanvasSize().height() < 1) form.edHeight->setText(defaults.NewHeight);
    if (!IsUsableCanvasSize(form.GetCanvasSize())) {
        form.SetCanvasSize({defaults.NewWidth.toInt(), defaults.NewHeight.toInt()});
    }
    NewScreenshot(form.GetCanvasSize().width(), form.GetCanvasSize().height(), form.pnlBackGroundColor->GetColor());
}

void CanvasCommands::mnFileNewClick() {
    view_.DeactivateTextEdit();
    if (editor_.IsModified()) {
        const auto answer =
            AskOwnerCentered(&editor_.Window, "The current capture will be reset. Do you want to continue?",
                             QMessageBox::Warning, QMessageBox::Yes | QMessageBox::Cancel);
        if (answer != QMessageBox::Yes) return;
    }
    AskForCanvas(NewScreenshotForm,
                 [&](QSize size, TColor color) { NewScreenshot(size.width(), size.height(), color); });
}

// The canvas's pixels are lost, so an undo entry keeps them; without it an undo would take back an earlier step
// instead.
void CanvasCommands::mnCanvasSettingsClick() {
    NewScreenshotForm.SetCanvasSize(editor_.Canvas().GetSize());
    AskForCanvas(NewScreenshotForm, [&](QSize size, TColor color) {
        TIEBitmap blank = BlankPicture(size, color);
        editor_.LumivexProc.SaveUndo(ieusProject);
        SetBlankCanvas(std::move(blank), color);
    });
}

void CanvasCommands::SetBlankCanvas(TIEBitmap&& blank, TColor color) {
    view_.SetCurrentLayer(0);
    ReplacePicture(editor_.Canvas(), std::move(blank));
    editor_.SetCanvasColor(color);
    editor_.MarkModified(Redraw::Document);
}

void CanvasCommands::ResizeCanvas(QSize size) {
    TIEBitmap& canvas = editor_.Canvas();
    canvas.SetPixelFormat(ie24RGB);
    canvas.ResizeCanvas(size.width(), size.height(), ColorToRGB(editor_.GetCanvasColor()), 255);
    editor_.MarkModified(Redraw::Document);
}

void CanvasCommands::PlacePicture(const TIEBitmap& picture, const QString& question) {
    const int layer = editor_.AddPictureLayer(picture);
    const QSize larger = editor_.Canvas().GetSize().expandedTo(picture.GetSize());
    if (larger != editor_.Canvas().GetSize()) {
        const auto answer =
            AskOwnerCentered(&editor_.Window, question, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
        if (answer == QMessageBox::Yes) ResizeCanvas(larger);
    }
    editor_.SelectLayer(layer);
}

// The alpha channel is cropped along, so that what was deleted stays deleted. The crop moves layers and objects as well
// as pixels, so only an entry of the whole project can take it back.
void CanvasCommands::CropSelection() {
    if (!view_.HasSelection()) return editor_.Warn("Please select the area to be cropped.");
    editor_.LumivexProc.SaveUndo(ieusProject);
    TBitmap selected;
    view_.CopySelectionTo(selected);
    TIEBitmap pixels;
    pixels.Assign(selected);
    const QPoint corner(view_.GetSelX1(), view_.GetSelY1());
    const TRect box = TRect::Sized(corner.x(), corner.y(), selected.GetWidth() - 1, selected.GetHeight() - 1);

    if (editor_.IsLayerCurrent()) {
        CropLayer(view_.GetCurrentLayer(), box);
    } else {
        CropBitmap(editor_.Canvas(), box);
        MoveContent(-corner);
    }
    view_.GetIEBitmap()->AssignImage(std::move(pixels));
    view_.Deselect();
    editor_.MarkModified(Redraw::Document);
    if (editor_.IsLayerCurrent()) editor_.SelectLayer(view_.GetCurrentLayerIndex());
}

void CanvasCommands::CropToCurrentLayer() {
    if (!editor_.IsLayerCurrent()) return editor_.Warn("Please select a layer that you want to crop to.");
    const TIELayer& layer = view_.GetCurrentLayer();
    Reframe(TRect::From({layer.GetPos(), layer.GetSize()}));
}

void CanvasCommands::FitCanvasToObjects() {
    if (!editor_.HasOnlyCanvas()) Reframe(GetContentBounds());
}

// Makes `frame` the canvas, as one undo step.
void CanvasCommands::Reframe(const TRect& frame) {
    view_.SetCurrentLayer(0);
    if (frame == BoundsOf(editor_.Canvas())) return;
    editor_.LumivexProc.SaveUndo(ieusProject);
    ResizeCanvas(frame.Size().expandedTo({1, 1}));
    MoveContent(-frame.TopLeft());
    editor_.MarkModified(Redraw::Document);
}

void CanvasCommands::MoveContent(QPoint step) {
    for (const int hobj : view_.Objects().DrawOrder()) MoveObjectBy(view_.Objects()[hobj], step);
    for (TIELayer& layer : LayersAboveCanvas(view_)) layer.SetPos(layer.GetPos() + step);
}

TRect CanvasCommands::GetContentBounds() const {
    TRect bounds{INT_MAX, INT_MAX, 0, 0};
    for (const TIELayer& layer : LayersAboveCanvas(view_)) {
        bounds = bounds.United(TRect::From({layer.GetPos(), layer.GetSize()}));
    }
    for (const int hobj : view_.Objects().DrawOrder()) bounds = bounds.United(view_.GetObjRect(hobj).Ordered());
    return bounds;
}

}  // namespace qm
