#include "dialogs/dialogs_startup.h"

#include "dialogs/params/params_dialog.h"
#include "dialogs/print/print_dialog.h"
#include "dialogs/print/print_preview_window.h"
#include "dialogs/print/printer.h"
#include "imageio/io_dialogs.h"

namespace qm {
namespace {

class WidgetDialogs final : public IODialogs {
public:
    ParamsDialogResult ShowParamsDialog(TLumivexIO& io, DialogPages pages) override {
        TfIOPreviews dialog(io);
        if (!dialog.SetPages(pages)) return {};
        const bool accepted = dialog.ShowModal();
        return {accepted, dialog.HasWrittenParams()};
    }

    bool ShowPrintDialog(TLumivexIO& io, const PrintDialogRequest& request) override {
        switch (request.Kind) {
            case PrintDialogKind::Compact: return TfiePrnForm2(io, request).ShowModal();
            case PrintDialogKind::FullPreview: return TfiePrnForm1(io, request).ShowModal();
        }
        return false;
    }

    void ResetDefaultPrinter() override { Printer().Reset(); }
    const QPaintDevice& GetDefaultPrinter() override { return Printer().GetDevice(); }
    TCanvas& GetDefaultPrinterCanvas() override { return Printer().GetCanvas(); }
};

}  // namespace

// The texts are read at their first use: all 21 languages would take a good part of the editor's start-up.
void IEDialogsInitialization() {
    IODialogs::Install(std::make_unique<WidgetDialogs>());
}

void IEDialogsFinalization() {
    IODialogs::Install(nullptr);
}

}  // namespace qm
