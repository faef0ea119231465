// The dialogs that the I/O component opens, and the printer that they set up. They live in a higher layer, which
// installs them at start-up.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "imageio/registry/format_registry.h"

class QPaintDevice;

namespace qm {

class TCanvas;
class TLumivexIO;

enum class PrintDialogKind : std::uint8_t { Compact, FullPreview };

struct PrintDialogRequest {
    PrintDialogKind Kind = PrintDialogKind::Compact;
    QString PrintJobTitle;
    bool PrintAnnotations = false;
    QString DialogCaption;
};

struct ParamsDialogResult {
    bool Accepted = false;       // closed with OK
    bool ParamsWritten = false;  // by OK, or by an Apply before a Cancel
};

// Each dialog takes its settings from the component, fires its OnIOPreview and runs modally.
class IODialogs {
public:
    virtual ~IODialogs() = default;

    // Nothing is shown when there is no page among `pages`.
    virtual ParamsDialogResult ShowParamsDialog(TLumivexIO& io, DialogPages pages) = 0;
    // True for OK.
    virtual bool ShowPrintDialog(TLumivexIO& io, const PrintDialogRequest& request) = 0;

    virtual void ResetDefaultPrinter() = 0;
    virtual const QPaintDevice& GetDefaultPrinter() = 0;
    // Throws Exception unless a print job is open.
    virtual TCanvas& GetDefaultPrinterCanvas() = 0;

    // Null removes them.
    static void Install(std::unique_ptr<IODialogs> dialogs);
    // Throws Exception when none are installed.
    static IODialogs& Instance();
};

}  // namespace qm
