// Picture files in memory, as the I/O component writes them.
#pragma once

#include "imageio/lumivex_io.h"
#include "platform/io/memory_stream.h"
#include "support/sample_pictures.h"

namespace qm {

// Empty when the format cannot be written.
inline Bytes Encoded(TIEFileFormatId id, TIEBitmap picture = SamplePicture(), QSize dpi = {300, 300}) {
    TLumivexIO io(picture);
    io.Params.SetDpiX(dpi.width());
    io.Params.SetDpiY(dpi.height());
    TMemoryStream stream;
    io.SaveToStream(stream, id);
    return io.Aborting ? Bytes() : stream.Take();
}

}  // namespace qm
