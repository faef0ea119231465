// The files that come into the editor or keep its document editable: projects, recent projects, inserted pictures.
#pragma once

#include "app/editor/commands/output_commands.h"
#include "components/recent/recent_files.h"
#include "dialogs/file/open_dialog.h"

namespace qm {

// Whatever answers false has been cancelled, or has told the user of its failure.
class ProjectCommands {
public:
    ProjectCommands(Editor& editor, CanvasCommands& canvas, OutputCommands& outputs);

    TMostRecentFiles MRU;
    TOpenLumivexDialog OpenLumivexDialog;

    bool SaveProject();
    bool SaveProjectAs();
    // The same, once the name is chosen.
    bool SaveProjectTo(const QString& fileName);
    // Offers to save unsaved changes. True when the document may go.
    bool ConfirmClosing();

    void actFileOpenProjectExecute();
    // Asks nothing. A failure leaves the document as it was.
    bool OpenFile(const QString& fileName);

    void mnInsertPictureClick();
    void InsertPictureFile(const QString& fileName);

private:
    void OpenInPlaceOfDocument(const QString& fileName);
    bool WriteProject(const QString& fileName);

    Editor& editor_;
    TLumivexVect& view_;
    CanvasCommands& canvas_;
    OutputCommands& outputs_;
};

}  // namespace qm
