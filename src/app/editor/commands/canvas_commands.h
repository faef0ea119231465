// The commands that give the canvas another size: a new document, cropping, fitting and the canvas settings.
#pragma once

#include "app/editor/dialogs/new_screenshot_form.h"
#include "app/editor/editor.h"

namespace qm {

class CanvasCommands {
public:
    explicit CanvasCommands(Editor& editor);

    TNewScreenshotForm& NewScreenshotForm;

    // Replaces the document with a blank canvas. Throws EOutOfMemory, with the document as it was.
    void NewScreenshot(int width, int height, TColor color);
    // The first document, as NewScreenshotForm describes it. A size that is of no use gives way to the default.
    void NewFromStoredSize();
    // These two ask the user.
    void mnFileNewClick();
    void mnCanvasSettingsClick();

    // What is on the canvas stays at its top left; new area has the canvas's colour.
    void ResizeCanvas(QSize size);
    // Adds the picture as a layer and selects that. If it does not fit, a yes to the question extends the canvas.
    void PlacePicture(const TIEBitmap& picture, const QString& question);

    void CropSelection();
    void CropToCurrentLayer();
    void FitCanvasToObjects();

private:
    void SetBlankCanvas(TIEBitmap&& blank, TColor color);
    void Reframe(const TRect& frame);
    void MoveContent(QPoint step);
    TRect GetContentBounds() const;

    Editor& editor_;
    TLumivexVect& view_;
};

}  // namespace qm
