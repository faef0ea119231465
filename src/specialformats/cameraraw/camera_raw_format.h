// The undeveloped sensor data of digital cameras, read only. docs/camera-raw.md says which cameras decode.
#pragma once

#include "formats/common/format_routines.h"

namespace qm {

namespace raw {
struct CodeTables;
}

// True when both the camera and the size of its sensor are known. The stream's position stays.
bool IsCameraRawStream(TStream& stream);

// The file reaches from the stream's position to its end. A failure leaves the bitmap as it was, and a decode that has
// begun cannot be cancelled.
void CameraRawReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly,
                        TIEProgressState& progress);
// With other tables than the built-in ones.
void CameraRawReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly,
                        const raw::CodeTables& tables, TIEProgressState& progress);

}  // namespace qm
