// The samples of a file that the picture in memory holds with less, kept beside it from its load: inks turned into
// colours, colours of L*a*b*, or colours and greys of 16 bits where memory has colours of 8. A save in the same format
// writes them again while the picture is the one that was loaded, so that a file carried through the editor keeps what
// it held.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/bytes.h"

namespace qm {

class TIEBitmap;

// The sampling factors of one channel of a coded file, horizontal and vertical, as T.81 A.1.1 counts them.
struct ChannelSampling {
    int Horizontal = 1;
    int Vertical = 1;
};

// What the samples stand for.
enum class CarriedModel : std::uint8_t { Inks, CieLab, Rgb, Gray };

struct CarriedSamples {
    CarriedModel Model = CarriedModel::Inks;
    int Width = 0;
    int Height = 0;
    int Channels = 0;               // per pixel, alpha not among them; inks may be more than four
    int BitsPerSample = 8;          // 8 or 16, in the byte order of this machine
    Bytes Samples;                  // top-down rows, without padding, as the file holds them
    std::uint64_t Fingerprint = 0;  // of the picture as the load left it
    // Of a coder that may sample channels apart, each channel's as the file had it, so that coding them again loses
    // no more than the file did; empty where the format has none.
    std::vector<ChannelSampling> Sampling;

    std::size_t RowSize() const { return static_cast<std::size_t>(Width) * Channels * BitsPerSample / 8; }
    ByteView Row(int y) const { return ByteView(Samples).subspan(y * RowSize(), RowSize()); }
    // Whether `bitmap` is still the picture that they were kept of, and of that model.
    bool Describe(const TIEBitmap& bitmap, CarriedModel model) const;
};

// Of the size, pixel format, palette and pixels; not of the alpha channel, which memory holds as the file did.
std::uint64_t PictureFingerprint(const TIEBitmap& bitmap);

// The inks of an `ieCMYK` bitmap, of 8 bits and 0 for no ink as files hold them, before it is turned into colours;
// `Seal` them with the picture that it became.
CarriedSamples KeepInks(const TIEBitmap& inks);
std::shared_ptr<const CarriedSamples> Seal(CarriedSamples kept, const TIEBitmap& picture);
// The first four of kept inks as an `ieCMYK` bitmap again.
TIEBitmap InksBitmapOf(const CarriedSamples& kept);

}  // namespace qm
