// A picture in the form that a writer needs. The original is never changed, and must outlive these views of it.
#pragma once

#include <array>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

#include "formats/common/reading.h"
#include "imagecore/quantize/quantizer.h"

namespace qm {

// The bitmap itself when its pixel format is among those accepted, else a copy in the first of them.
class ConvertedImage {
public:
    ConvertedImage(const TIEBitmap& bitmap, std::initializer_list<TIEPixelFormat> accepted);

    const TIEBitmap& operator*() const { return copy_ ? *copy_ : original_; }
    const TIEBitmap* operator->() const { return &**this; }

private:
    const TIEBitmap& original_;
    std::optional<TIEBitmap> copy_;
};

// One bit per pixel. A picture of exactly two colours keeps them, the darker one first, and a picture of one colour
// has it in both entries; others become black and white.
class BilevelImage {
public:
    explicit BilevelImage(const TIEBitmap& bitmap);

    const TIEBitmap& Bitmap() const { return copy_ ? *copy_ : original_; }
    bool IsBlackAndWhite() const { return Palette == kBlackAndWhite; }

    static constexpr std::array<TRGB, 2> kBlackAndWhite{TRGB{0, 0, 0}, TRGB{255, 255, 255}};
    std::array<TRGB, 2> Palette = kBlackAndWhite;

private:
    const TIEBitmap& original_;
    std::unique_ptr<TIEBitmap> copy_;
};

// Indexes into a palette of `colorCount` entries. A palette picture whose indexes fit keeps them.
class IndexedImage {
public:
    IndexedImage(const TIEBitmap& bitmap, int colorCount);

    std::span<const TRGB> Palette() const { return palette_; }
    bool IsGray() const { return isGray_; }

    // For any colour, also one that the picture does not have.
    std::uint8_t IndexOf(TRGB color) const;
    // One index per pixel.
    void ReadRow(int y, ByteSpan indexes) const;

private:
    ConvertedImage source_;
    std::vector<TRGB> palette_;
    std::optional<TIEQuantizer> quantizer_;
    bool isGray_;
};

// Whether one sample of `bitsPerSample` asks for more than a palette holds of the picture: a palette keeps 8 bits of a
// colour, so a deeper request for more colours than it has entries asks for colour.
bool WantsMoreThanAPalette(const TIEBitmap& bitmap, int bitsPerSample);

// Whether memory holds samples of 16 bits: ie16g and ieRGB48.
bool HasDeepSamples(const TIEBitmap& bitmap);

// Whether every pixel of a bitmap of any pixel format is grey.
bool HasOnlyGrays(const TIEBitmap& bitmap);

// The alpha channel when it has the picture's size and some pixel is not opaque; else null.
const TIEBitmap* TransparencyOf(const TIEBitmap& bitmap);

// A copy in ie24RGB, or ie8p when it is that, whose pixels that `alpha` does not show fully take the colour, or the
// index, of the first pixel that it does. A palette has one entry for all of them, so their own colours must not
// claim entries, or a picture whose visible colours fit the palette would be quantized.
TIEBitmap WithHiddenPixelsVisible(const TIEBitmap& bitmap, const TIEBitmap& alpha);

// The bytes of a row without its padding.
ByteView RowBytes(const TIEBitmap& bitmap, int y);

// `out` becomes blue, green, red and alpha of a row of an ie24RGB bitmap; opaque when `alpha` is null.
void ReadRowWithAlpha(const TIEBitmap& bitmap, const TIEBitmap* alpha, int y, Bytes& out);

// One channel of a row of an ie24RGB bitmap.
using ColorChannel = std::uint8_t TRGB::*;
inline constexpr std::array<ColorChannel, 3> kRedGreenBlue{&TRGB::R, &TRGB::G, &TRGB::B};
void ReadChannelRow(const TIEBitmap& bitmap, int y, ColorChannel channel, ByteSpan samples);

int PixelsPerMeter(int dpi);

// The reason of a writer that is handed an empty bitmap.
inline constexpr char kNoPictureToSave[] = "There is no picture to save";

}  // namespace qm
