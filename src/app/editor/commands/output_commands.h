// The document as one flat picture: saved, copied or printed.
#pragma once

#include <memory>

#include "app/editor/commands/canvas_commands.h"
#include "app/settings/settings.h"
#include "dialogs/file/save_dialog.h"

namespace qm {

class OutputCommands {
public:
    OutputCommands(Editor& editor, CanvasCommands& canvas, const Settings& settings);

    // The options that the user sets in it are kept in the I/O component of the editor's view.
    TSaveLumivexDialog SaveLumivexDialog;

    // Draws the layers and objects at 100 % into `target`: of the canvas's size, opaque, at the screen's resolution.
    void ComposeOutputImage(TLumivexVect& target);

    // Deselects, composes, and saves in the format of the name's extension. False when that has failed and the user has
    // been told; a file that cannot be created or completed throws.
    bool SaveComposedPicture(const QString& fileName);

    void mnFileSaveAsClick();
    // The same, once the name is chosen.
    void SavePicture(const QString& fileName);
    void mnLayerSaveAsClick();
    void actCopyToClipboardAsImageExecute();
    void actPrintExecute();

private:
    // Pictures leave at the resolution of the screen they were taken from.
    static void SetScreenResolution(TIOParamsVals& params);
    std::unique_ptr<TLumivexVect> ComposeWithoutSelection();
    bool ChooseFileName();
    bool Save(TLumivexIO& io, const QString& fileName);

    Editor& editor_;
    TLumivexVect& view_;
    CanvasCommands& canvas_;
    const Settings& settings_;
};

}  // namespace qm
