// PostScript Level 2 documents with one picture on each page, fitted to the paper's top left corner.
#pragma once

#include <cstdint>
#include <memory>

#include "formats/common/format_routines.h"

namespace qm {

// A document that is being written to a stream.
struct TIEPostScriptSession {
    std::int64_t PageCountPosition = 0;  // of the header line that every added page rewrites
    std::int64_t EndPosition = 0;        // where the next page or the trailer goes
    int PageCount = 0;
};

// These two throw EWriteError on a full stream. Finishing no session does nothing.
std::unique_ptr<TIEPostScriptSession> PostScriptBegin(TStream& stream, const TIOParamsVals& params);
void PostScriptFinish(std::unique_ptr<TIEPostScriptSession> session, TStream& stream);

// The fax codings are for ie1g bitmaps and JPEG is for the others; each has a stand-in for the other kind.
void PostScriptAddPage(TIEPostScriptSession& session, TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params,
                       TIEProgressState& progress);

// A document of one page.
void PostScriptWriteImage(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress);

}  // namespace qm
