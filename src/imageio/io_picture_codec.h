// The I/O component in the form in which the lower layers use it.
#pragma once

#include "imagecore/picture_codec.h"

namespace qm {

class TLumivexIO;

class IOPictureCodec final : public PictureCodec {
public:
    // With a `model` it saves with that component's options, and keeps pixel formats if that one does.
    explicit IOPictureCodec(const TLumivexIO* model = nullptr) : model_(model) {}

    bool Read(TStream& stream, TIEBitmap& bitmap, const PictureReadOptions& options) const override;
    void Write(TStream& stream, TIEBitmap& bitmap, const PictureWriteOptions& options) const override;

private:
    const TLumivexIO* model_;
};

}  // namespace qm
