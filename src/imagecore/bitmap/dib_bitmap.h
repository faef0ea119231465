// A 1-bit or 24-bit bitmap that is always ready to be drawn on through a platform canvas.
#pragma once

#include <memory>

#include "imagecore/bitmap/base_bitmap.h"

namespace qm {

class TBitmap;
class TCanvas;

class TIEDibbitmap final : public TIEBaseBitmap {
public:
    TIEDibbitmap();
    ~TIEDibbitmap() override;

    // Accepts 1, 8 and 24 bits; false for a size below 1 or when the memory cannot be had.
    bool AllocateDIB(int width, int height, int bitCount);
    void FreeDIB();
    // The surface and its canvas exist from AllocateDIB to FreeDIB.
    TBitmap& GetTBitmap();
    TCanvas& GetCanvas();

    std::uint8_t* GetScanLine(int row) override;
    const std::uint8_t* GetScanLine(int row) const override;
    int GetBitCount() const override;
    int GetHeight() const override;
    int GetWidth() const override;
    TIEPixelFormat GetPixelFormat() const override;
    int GetRowLen() const override;
    // Accepts ie1g and ie24RGB.
    bool Allocate(int width, int height, TIEPixelFormat format) override;
    void Assign(const TIEBaseBitmap& source) override;

    // Neither format has a palette.
    std::span<const TRGB> GetPalette() const override { return {}; }
    TRGB GetPaletteColor(int) const override { return {}; }
    void SetPaletteColor(int, TRGB) override {}
    int GetPaletteLength() const override { return 0; }
    void CopyPaletteTo(TIEBaseBitmap&) const override {}

private:
    std::unique_ptr<TBitmap> surface_;
};

}  // namespace qm
