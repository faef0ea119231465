// Turns the decompressed rows of a page into the pixels and the alpha channel of a bitmap.
#pragma once

#include <QPoint>
#include <array>

#include "formats/tiff/tiff_page.h"
#include "imagecore/bitmap/bitmap.h"

namespace qm::tiff {

// ie24RGB or ie1g, unless `native`.
TIEPixelFormat PixelFormatOf(const TTIFFVars& page, bool native);

// A sample of 16 bits that was multiplied by its alpha, restored and rounded, as other readers restore it.
std::uint16_t UnpremultiplyWord(std::uint32_t value, std::uint32_t alpha);

// The bytes that `width` pixels take in a row of one plane.
std::size_t RowSizeOf(const TTIFFVars& page, int width);

// Brings a row of one plane into the processor's byte order, adds up the differences that a predictor left, and
// makes its samples unsigned.
void RestoreSamples(const TTIFFVars& page, ByteSpan row);

class RowConverter {
public:
    // Rows hold `samples` samples for each pixel. Throws CorruptInput for a layout that cannot be read.
    RowConverter(const TTIFFVars& page, int samples, ICCProfileSet& profiles);

    // `bitmap` has the format that PixelFormatOf names. Alpha is stored if it has a channel for it.
    void TiffStoreRow(const std::uint8_t* samples, TIEBitmap& bitmap, QPoint start, int count);

private:
    // The stretch of a bitmap row that is being filled.
    struct Target {
        TIEPixelFormat Format;
        std::uint8_t* Pixels;
        int Count;

        TRGB* Colors() const { return reinterpret_cast<TRGB*>(Pixels); }
    };
    using Kernel = void (RowConverter::*)(const std::uint8_t* samples, const Target& target);

    void ChooseKernel();
    void ChooseRgbKernel();
    void ChooseGrayKernel();
    void ChoosePaletteKernel();
    void ChooseAlphaAmongExtras(std::size_t colors);

    void StoreRgb(const std::uint8_t* samples, const Target& target);
    void StoreRgb48(const std::uint8_t* samples, const Target& target);
    void StoreRgb15(const std::uint8_t* samples, const Target& target);
    void StoreIndexes(const std::uint8_t* samples, const Target& target);
    void StoreGrayWithExtras(const std::uint8_t* samples, const Target& target);
    void StoreGray16(const std::uint8_t* samples, const Target& target);
    void StoreInks(const std::uint8_t* samples, const Target& target);
    void StoreLab(const std::uint8_t* samples, const Target& target);
    void StoreYCbCr(const std::uint8_t* samples, const Target& target);
    void StoreAlpha(const std::uint8_t* samples, const Target& target, std::uint8_t* alpha) const;
    void UnpremultiplyWords(const std::uint8_t* samples, int count);
    std::uint8_t ByteOfSample(const std::uint8_t* samples, std::size_t index) const;

    const std::uint8_t* Unpack(const std::uint8_t* samples, int count);
    const std::uint8_t* Gather(const std::uint8_t* samples, std::size_t bytesKept, int count);
    void Convert(const std::uint8_t* run, TIEColorRunFormat format, const Target& target) const;

    const TTIFFVars& page_;
    std::size_t samples_;
    ICCProfileSet& profiles_;
    Kernel kernel_ = nullptr;
    std::array<TRGB, kPaletteEntries> palette_{};  // also the levels of a grey page
    std::size_t alphaSample_ = 0;                  // 0: none
    bool isAlphaInverted_ = false;
    bool isPremultiplied_ = false;
    bool takesAlpha_ = false;  // for the row at hand
    Bytes scratch_;
};

}  // namespace qm::tiff
