// JPEG 2000 files and bare code streams, through OpenJPEG.
#pragma once

#include "formats/common/format_routines.h"

namespace qm {

enum class Jpeg2000Container : std::uint8_t { Jp2, CodeStream };

bool IsJp2Stream(TStream& stream);
bool IsJ2kCodestream(TStream& stream);

// Takes either container. Gives ie1g for one grey bit, else ie24RGB from the top eight bits of each sample, or from
// fewer scaled to eight. The component that the file calls opacity, or else one behind the colours, is the alpha
// channel.
void Jpeg2000ReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly,
                       TIEProgressState& progress);

// The first component as it is stored, in ie8g or ie16g; negative samples are in two's complement.
void Jpeg2000ReadGraySamples(TStream& stream, TIEBitmap& bitmap, TIEProgressState& progress);

// Samples have BitsPerSample bits, or eight where fewer would lose some of the picture's levels; an alpha channel that
// is not opaque is a component of its own. The file takes at most about J2KRate times their size, and 1 is lossless.
void Jpeg2000WriteImage(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, Jpeg2000Container container,
                        TIEProgressState& progress);
WriteRoutine Jp2WriteImage;
WriteRoutine J2kWriteImage;

// The library's start-up step. Without it the first read builds the colour tables.
void Jpeg2000Initialize();

}  // namespace qm
