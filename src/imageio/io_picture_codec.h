// The I/O component in the form in which the lower layers use it.
#pragma once

#include "imagecore/picture_codec.h"

namespace qm {

class IOPictureCodec final : public PictureCodec {
public:
    bool Read(TStream& stream, TIEBitmap& bitmap, const PictureReadOptions& options) const override;
    void Write(TStream& stream, TIEBitmap& bitmap, const PictureWriteOptions& options) const override;
};

}  // namespace qm
