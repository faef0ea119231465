// The dialogs that the I/O component opens. They live in a higher layer, which installs them at start-up.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "imageio/registry/format_registry.h"

namespace qm {

class TLumivexIO;

enum class PrintDialogKind : std::uint8_t { Compact, FullPreview };

struct PrintDialogRequest {
    PrintDialogKind Kind = PrintDialogKind::Compact;
    QString PrintJobTitle;
    bool PrintAnnotations = false;
    QString DialogCaption;
};

// Each dialog takes its settings from the component, fires its OnIOPreview, runs modally and answers true for OK.
class IODialogs {
public:
    virtual ~IODialogs() = default;

    // False without a dialog when there is no page among `pages` to show.
    virtual bool ShowParamsDialog(TLumivexIO& io, DialogPages pages) = 0;
    virtual bool ShowPrintDialog(TLumivexIO& io, const PrintDialogRequest& request) = 0;

    // Null removes them.
    static void Install(std::unique_ptr<IODialogs> dialogs);
    // Throws Exception when none are installed.
    static IODialogs& Instance();
};

}  // namespace qm
