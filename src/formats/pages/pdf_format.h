// PDF 1.4 documents with one picture on each page, fitted to the paper's top left corner.
#pragma once

#include <memory>

#include "formats/common/format_routines.h"
#include "formats/pages/pdf_structure.h"

namespace qm {

// A document in memory: nothing is written before PdfFinish.
struct TIEPdfSession {
    PdfObjectList Objects;
    PdfPageList Pages;
    TIEPDFDictionaryObject* Resources = nullptr;   // of all pages
    TIEPDFDictionaryObject* ImageNames = nullptr;  // within them
};

std::unique_ptr<TIEPdfSession> PdfBegin();

// Run lengths and the fax codings are for ie1g bitmaps, and leave the others uncompressed. JPEG is for the others, and
// becomes Group 3 for ie1g.
void PdfAddPage(TIEPdfSession& session, const TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress);

// Throws EWriteError on a full stream. Finishing no session does nothing.
void PdfFinish(std::unique_ptr<TIEPdfSession> session, TStream& stream, const TIOParamsVals& params);

// A document of one page.
void PdfWriteImage(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress);

}  // namespace qm
