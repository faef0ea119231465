// Settles how a bitmap is written: the options of a parameter set, made to agree with each other and with the picture.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "formats/common/writing.h"
#include "formats/tiff/ccitt.h"
#include "metadata/tiff/tiff_tags.h"

namespace qm::tiff {

// The bitmap must outlive the plan.
class PagePlan {
public:
    // Puts the options that it has to change back into `params`.
    PagePlan(const TIEBitmap& bitmap, TIOParamsVals& params);

    Photometric Interpretation = Photometric::Rgb;
    int SamplesPerPixel = 3;
    int BitsPerSample = 8;
    Compression Coding = Compression::None;
    std::optional<CcittCoding> FaxCoding;
    bool HasAlpha = false;  // as the last sample
    bool UsesPredictor = false;
    std::vector<TRGB> Palette;
    TiffLzwEncodeHook EncodeLzw;

    bool IsJpeg() const { return Coding == Compression::Jpeg || Coding == Compression::OldJpeg; }
    int InkCount() const { return Interpretation == Photometric::Cmyk ? SamplesPerPixel - (HasAlpha ? 1 : 0) : 0; }
    // The picture in a pixel format from which the samples can be taken.
    // NOLINTNEXTLINE(bugprone-unchecked-optional-access): a plan holds one of the two.
    const TIEBitmap& Image() const { return bilevel_ ? bilevel_->Bitmap() : **converted_; }

    std::size_t RowSize() const;
    // The samples of a row, packed and differenced; for a fax coding, as its encoder takes them.
    void PackRow(int y, ByteSpan row) const;

private:
    void ChooseCoding(TIOParamsVals& params);
    void PlanJpeg(TIEJpegColorSpace space);
    void PlanBilevel(TIETiffPhotometric wanted);
    void PlanSingleSample(int bits);
    void PlanColor(TIETiffPhotometric wanted);
    void PackColors(int y, ByteSpan row) const;
    void PackSingleSamples(int y, ByteSpan row) const;
    void PackRgb(int y, ByteSpan row) const;

    const TIEBitmap& original_;
    const CarriedSamples* carried_;  // the file's own samples of the picture, written in place of its colours
    std::optional<BilevelImage> bilevel_;
    std::optional<ConvertedImage> converted_;
    std::optional<IndexedImage> indexed_;
};

}  // namespace qm::tiff
