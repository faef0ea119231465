// Reads and writes one picture in a file format, for the layers below the I/O component, which installs the codec.
#pragma once

#include <memory>

namespace qm {

class TIEBitmap;
class TStream;

// Format ids of the I/O component's registry. Any other id of the registry may be passed as well.
inline constexpr int kDetectPictureFormat = 0;
inline constexpr int kBmpPictureFormat = 5;
inline constexpr int kPngPictureFormat = 8;
inline constexpr int kEmfPictureFormat = 10;

struct PictureReadOptions {
    int FormatId = kDetectPictureFormat;
    bool NativePixelFormat = false;  // keep the file's pixel format instead of converting to 24 bits
};

struct PictureWriteOptions {
    int FormatId = kPngPictureFormat;
    int BitsPerSample = 8;
    int SamplesPerPixel = 3;
};

class PictureCodec {
public:
    virtual ~PictureCodec() = default;

    // Reads the picture at the stream's position, alpha included, and leaves the position behind it. False when the
    // data is not a picture of that format; the content of `bitmap` is then unspecified.
    virtual bool Read(TStream& stream, TIEBitmap& bitmap, const PictureReadOptions& options) const = 0;

    // Writes one complete file at the stream's position. Throws on failure.
    virtual void Write(TStream& stream, TIEBitmap& bitmap, const PictureWriteOptions& options) const = 0;

    // Makes `codec` the one of the process; null removes it. Done at start-up, before other threads run.
    static void Install(std::unique_ptr<PictureCodec> codec);
    static bool IsInstalled();
    // Throws `Exception` when none is installed.
    static const PictureCodec& Instance();
};

}  // namespace qm
