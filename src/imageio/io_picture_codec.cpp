#include "imageio/io_picture_codec.h"

#include "imagecore/bitmap/bitmap.h"
#include "imageio/lumivex_io.h"
#include "imageio/registry/built_in_formats.h"

namespace qm {

bool IOPictureCodec::Read(TStream& stream, TIEBitmap& bitmap, const PictureReadOptions& options) const {
    TLumivexIO io(bitmap);
    io.SetNativePixelFormat(options.NativePixelFormat || (model_ && model_->GetNativePixelFormat()));
    if (options.FormatId == kFormatWmf || options.FormatId == kFormatEmf) {
        io.LoadFromStream(stream);  // metafiles cannot be asked for by id
    } else {
        io.LoadFromStreamFormat(stream, options.FormatId);
    }
    return !io.Aborting;
}

void IOPictureCodec::Write(TStream& stream, TIEBitmap& bitmap, const PictureWriteOptions& options) const {
    // The component would convert the bitmap itself, and storing a document must not change it.
    const BuiltInFormat* format = FindBuiltInFormat(options.FormatId);
    const bool mayConvert =
        (!format || format->Traits.Has(FormatTrait::Saves24Bits)) && bitmap.GetPixelFormat() != ie24RGB;
    TIEBitmap copy = mayConvert ? bitmap : TIEBitmap();

    TLumivexIO io(mayConvert ? copy : bitmap);
    if (model_) io.Params.AssignSaveOptions(model_->Params);
    io.Params.BitsPerSample = options.BitsPerSample;
    io.Params.SamplesPerPixel = options.SamplesPerPixel;
    const bool grey = options.SamplesPerPixel == 1 && options.BitsPerSample > 1;
    io.Params.JPEGColorSpace = grey ? TIEJpegColorSpace::Gray : TIEJpegColorSpace::YCbCr;
    io.SaveToStream(stream, options.FormatId);
    if (!io.Aborting) return;
    const QString reason = io.FailureReason();
    throw reason.isEmpty() ? EWriteError() : EWriteError(reason);
}

}  // namespace qm
