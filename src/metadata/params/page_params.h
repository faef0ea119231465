// The PostScript and PDF members of the parameter set. Paper sizes are in points and start out as A4.
#pragma once

#include <QString>
#include <cstdint>
#include <tuple>

namespace qm {

enum class TIEPsCompression : std::uint8_t { RunLength, Group4Fax, Group3Fax2D, Jpeg };

struct PostScriptParams {
    int PSPaperWidth = 595;
    int PSPaperHeight = 842;
    TIEPsCompression PSCompression = TIEPsCompression::Group4Fax;
    QString PSTitle = QStringLiteral("No Title");

    // What AssignSaveOptions copies.
    static constexpr std::tuple SaveOptions{&PostScriptParams::PSCompression};
};

enum class TIEPdfCompression : std::uint8_t { Uncompressed, RunLength, Group4Fax, Group3Fax2D, Jpeg, LZW };

struct PdfParams {
    int PDFPaperWidth = 595;
    int PDFPaperHeight = 842;
    TIEPdfCompression PDFCompression = TIEPdfCompression::Group4Fax;
    QString PDFTitle;
    QString PDFAuthor;
    QString PDFSubject;
    QString PDFKeywords;
    QString PDFCreator;
    QString PDFProducer;

    // What AssignSaveOptions copies.
    static constexpr std::tuple SaveOptions{&PdfParams::PDFCompression};
};

}  // namespace qm
