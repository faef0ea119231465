// The default printer: one of the system's, or a PDF file.
#pragma once

#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>
#include <optional>

#include "platform/graphics/canvas.h"

namespace qm {

// It starts as the system's default printer, or where none is installed as a PDF file on the locale's paper.
class TPrinter {
public:
    TPrinter();

    QString Title;        // of the next job
    QString PdfFileName;  // where the next job goes while PrintsToFile

    QPrinter& GetDevice() { return device_; }
    bool PrintsToFile() const { return device_.outputFormat() == QPrinter::PdfFormat; }
    // An empty name selects the PDF file.
    void SelectPrinter(const QString& name);
    void SetPaper(const QPageSize& size, QPageLayout::Orientation orientation);
    // Back to the device's defaults, but for the number of copies and the orientation.
    void Reset();

    // A job of one page. These three throw Exception when it cannot be started, is not open, or cannot be completed.
    void BeginDoc();
    TCanvas& GetCanvas();
    void EndDoc();
    // Drops an open job; a file that it would have replaced stays as it was.
    void Abort();

private:
    void DeliverFile();

    QPrinter device_{QPrinter::HighResolution};
    std::optional<QTemporaryFile> draft_;
    QPainter painter_;
    TCanvas canvas_{painter_};
};

// Made at first use, since asking the print system can take a while.
TPrinter& Printer();

// A4 or Letter, by LC_PAPER.
QPageSize LocalePaper();

}  // namespace qm
