#include "imagecore/bitmap/carried_samples.h"

#include <algorithm>
#include <cstring>

#include "imagecore/bitmap/bitmap.h"

namespace qm {
namespace {

// One step of a 64-bit mixing hash, strong enough that an edit of a picture does not leave its fingerprint.
std::uint64_t Mix(std::uint64_t hash, std::uint64_t word) {
    hash ^= word + 0x9E3779B97F4A7C15ULL + (hash << 6) + (hash >> 2);
    hash *= 0xBF58476D1CE4E5B9ULL;
    return hash ^ hash >> 31;
}

std::uint64_t MixBytes(std::uint64_t hash, const std::uint8_t* bytes, std::size_t count) {
    for (; count >= 8; bytes += 8, count -= 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes, 8);
        hash = Mix(hash, word);
    }
    std::uint64_t rest = 0;
    std::memcpy(&rest, bytes, count);
    return Mix(hash, rest | std::uint64_t{count} << 56);
}

}  // namespace

bool CarriedSamples::Describe(const TIEBitmap& bitmap, CarriedModel model) const {
    return Model == model && bitmap.GetWidth() == Width && bitmap.GetHeight() == Height &&
           PictureFingerprint(bitmap) == Fingerprint;
}

std::uint64_t PictureFingerprint(const TIEBitmap& bitmap) {
    const auto height = static_cast<std::uint64_t>(bitmap.GetHeight());
    std::uint64_t hash = Mix(Mix(0, bitmap.GetWidth()), height << 8 | bitmap.GetPixelFormat());
    if (bitmap.IsEmpty()) return hash;
    if (bitmap.GetPixelFormat() == ie8p) {
        const auto palette = bitmap.GetPalette();
        hash = MixBytes(hash, reinterpret_cast<const std::uint8_t*>(palette.data()), palette.size_bytes());
    }
    // Whole bytes only: the bits that pad a row of few bits are no part of the picture.
    const std::size_t rowBits = static_cast<std::size_t>(bitmap.GetWidth()) * bitmap.GetBitCount();
    for (int y = 0; y < bitmap.GetHeight(); ++y) {
        const std::uint8_t* row = bitmap.GetScanLine(y);
        hash = MixBytes(hash, row, rowBits / 8);
        if (rowBits % 8 != 0) hash = Mix(hash, row[rowBits / 8] >> (8 - rowBits % 8));
    }
    return hash;
}

// Memory holds each ink inverted, 255 for none.
CarriedSamples KeepInks(const TIEBitmap& inks) {
    CarriedSamples kept{
        .Model = CarriedModel::Inks, .Width = inks.GetWidth(), .Height = inks.GetHeight(), .Channels = 4};
    kept.Samples.resize(kept.RowSize() * kept.Height);
    for (int y = 0; y < kept.Height; ++y) {
        std::transform(inks.GetScanLine(y), inks.GetScanLine(y) + kept.RowSize(), &kept.Samples[y * kept.RowSize()],
                       [](std::uint8_t ink) { return static_cast<std::uint8_t>(~ink); });
    }
    return kept;
}

std::shared_ptr<const CarriedSamples> Seal(CarriedSamples kept, const TIEBitmap& picture) {
    kept.Fingerprint = PictureFingerprint(picture);
    return std::make_shared<const CarriedSamples>(std::move(kept));
}

TIEBitmap InksBitmapOf(const CarriedSamples& kept) {
    constexpr int kInks = 4;
    TIEBitmap inks(kept.Width, kept.Height, ieCMYK);
    for (int y = 0; y < kept.Height; ++y) {
        const ByteView row = kept.Row(y);
        std::uint8_t* out = inks.GetScanLine(y);
        for (std::size_t i = 0; i < static_cast<std::size_t>(kept.Width) * kInks; ++i) {
            out[i] = ~row[i / kInks * kept.Channels + i % kInks];
        }
    }
    return inks;
}

}  // namespace qm
