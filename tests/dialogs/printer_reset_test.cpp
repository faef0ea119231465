#include "dialogs/print/printer_reset.h"

#include <gtest/gtest.h>

#include <QPrinter>

namespace qm {
namespace {

TEST(PrinterReset, KeepsOnlyCopiesOrientationAndTitle) {
    QPrinter printer;
    const QPageSize usual = printer.pageLayout().pageSize();
    printer.setPageSize(QPageSize(QPageSize::A6));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setCopyCount(3);
    printer.setDocName("Capture");

    IEResetPrinter(printer);
    EXPECT_EQ(printer.pageLayout().pageSize(), usual);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer.copyCount(), 3);
    EXPECT_EQ(printer.docName(), "Capture");
}

}  // namespace
}  // namespace qm
