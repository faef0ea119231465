#include "dialogs/print/printer_reset.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace qm {

void IEResetPrinter(QPrinter& printer) {
    // A QPrinter cannot be assigned, so the defaults come over from a fresh one setting by setting.
    const QPrinter fresh{QPrinterInfo(printer)};
    QPageLayout layout = fresh.pageLayout();
    layout.setOrientation(printer.pageLayout().orientation());
    printer.setPageLayout(layout);
    printer.setColorMode(fresh.colorMode());
    printer.setDuplex(fresh.duplex());
    printer.setPaperSource(fresh.paperSource());
    printer.setCollateCopies(fresh.collateCopies());
    printer.setPageOrder(fresh.pageOrder());
}

}  // namespace qm
