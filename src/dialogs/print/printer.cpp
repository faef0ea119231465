#include "dialogs/print/printer.h"

#include <langinfo.h>

#include <QCoreApplication>
#include <cstring>
#include <memory>

#include "dialogs/print/printer_reset.h"
#include "platform/errors.h"
#include "platform/io/atomic_file.h"
#include "platform/scoped.h"

namespace qm {
namespace {

std::unique_ptr<TPrinter> defaultPrinter;

// The C library answers a number in place of the pointer.
int LocaleNumber(nl_item item) {
    const char* answer = nl_langinfo(item);
    int number = 0;
    std::memcpy(&number, &answer, sizeof number);
    return number;
}

}  // namespace

TPrinter::TPrinter() {
    if (PrintsToFile()) Reset();
}

void TPrinter::SelectPrinter(const QString& name) {
    device_.setOutputFileName({});
    device_.setPrinterName(name);
    if (name.isEmpty()) device_.setOutputFormat(QPrinter::PdfFormat);
}

void TPrinter::SetPaper(const QPageSize& size, QPageLayout::Orientation orientation) {
    device_.setPageSize(size);
    device_.setPageOrientation(orientation);
    // The layout has margins of its own, so all that the device can reach is offered to it.
    const QPageLayout layout = device_.pageLayout();
    device_.setPageMargins(layout.minimumMargins(), layout.units());
}

void TPrinter::Reset() {
    if (!PrintsToFile()) IEResetPrinter(device_);
    const QPageLayout layout = device_.pageLayout();
    SetPaper(PrintsToFile() ? LocalePaper() : layout.pageSize(), layout.orientation());
}

void TPrinter::BeginDoc() {
    if (painter_.isActive()) throw Exception("Printing in progress");
    // Qt neither reports a failed write nor spares the old file, so the PDF is made elsewhere first.
    if (PrintsToFile()) {
        if (!draft_.emplace().open()) throw Exception("The print job could not be started: " + draft_->errorString());
        device_.setOutputFileName(draft_->fileName());
    }
    device_.setDocName(Title);
    if (!painter_.begin(&device_)) throw Exception("The print job could not be started");
    painter_.setRenderHint(QPainter::LosslessImageRendering);
}

TCanvas& TPrinter::GetCanvas() {
    if (!painter_.isActive()) throw Exception("Printer is not currently printing");
    return canvas_;
}

void TPrinter::EndDoc() {
    const ScopeExit dropDraft([this] { draft_.reset(); });
    if (!painter_.end() || device_.printerState() == QPrinter::Error) {
        throw Exception("The print job could not be completed");
    }
    if (draft_) DeliverFile();
}

void TPrinter::Abort() {
    if (!painter_.isActive()) return;
    device_.abort();
    painter_.end();
    draft_.reset();
}

void TPrinter::DeliverFile() {
    const QByteArray pdf = draft_->readAll();  // NOLINT(bugprone-unchecked-optional-access): called only with a draft
    if (!pdf.last(std::min<qsizetype>(pdf.size(), 8)).contains("%%EOF")) throw EWriteError();
    WriteFile(PdfFileName, AsBytes(pdf));
}

TPrinter& Printer() {
    if (!defaultPrinter) {
        defaultPrinter = std::make_unique<TPrinter>();
        // It must go while the print system's plug-in is still loaded.
        qAddPostRoutine([] { defaultPrinter.reset(); });
    }
    return *defaultPrinter;
}

QPageSize LocalePaper() {
    return QPageSize(QSizeF(LocaleNumber(_NL_PAPER_WIDTH), LocaleNumber(_NL_PAPER_HEIGHT)), QPageSize::Millimeter);
}

}  // namespace qm
