// The options of TIFF, where the compression, the photometric interpretation and the colours limit one another.

#include <algorithm>
#include <array>
#include <tuple>

#include "dialogs/params/format_pages.h"

namespace qm {
namespace {

using Compression = TIETiffCompression;
using Photometric = TIETiffPhotometric;

const QStringList kCompressionNames = {"UNCOMPRESSED", "CCITT1D", "G3FAX1D",  "G3FAX2D", "G4FAX",
                                       "LZW",          "JPEG",    "PACKBITS", "ZIP"};
constexpr std::array kCompressions = {Compression::Uncompressed, Compression::Huffman,   Compression::Group3Fax,
                                      Compression::Group3Fax2D,  Compression::Group4Fax, Compression::LZW,
                                      Compression::Jpeg,         Compression::PackBits,  Compression::Zip};

// Those that cannot be written show as the first item.
int TiffCompressionToIndex(Compression compression) {
    const auto found = std::ranges::find(kCompressions, compression);
    return found == kCompressions.end() ? 0 : static_cast<int>(found - kCompressions.begin());
}

Compression IndexToTiffCompression(int index) {
    return index >= 0 && index < std::ssize(kCompressions) ? kCompressions[index] : Compression::Uncompressed;
}

bool IsCcitt(Compression compression) {
    return compression >= Compression::Huffman && compression <= Compression::Group4Fax;
}

// The items of the full page's list of colours.
enum Colors : std::uint8_t { Bilevel, Colors16, Colors256, Colors65536, TrueColor };
constexpr std::array<SampleLayout, 5> kLayouts = {kBilevelLayout, k16ColorLayout, k256ColorLayout, SampleLayout{1, 16},
                                                  kTrueColorLayout};
constexpr SampleLayout kCmykLayout{4, 8};

Colors ColorsOf(SampleLayout layout) {
    if (layout.SamplesPerPixel != 1) return TrueColor;
    if (layout.BitsPerSample <= 1) return Bilevel;
    if (layout.BitsPerSample <= 4) return Colors16;
    return layout.BitsPerSample <= 8 ? Colors256 : Colors65536;
}

Colors ColorsShownFor(Photometric photometric, Colors colors) {
    if (photometric <= Photometric::BlackIsZero) return colors == Bilevel ? Bilevel : Colors256;
    return photometric >= Photometric::CMYK || colors == Bilevel ? TrueColor : colors;
}

Colors ColorsAfterChoosing(Photometric photometric, Colors colors) {
    if (photometric <= Photometric::BlackIsZero) return colors == Bilevel ? Bilevel : Colors256;
    if (photometric == Photometric::TransparencyMask) return colors;
    return photometric == Photometric::Palette ? Colors256 : TrueColor;
}

Photometric PhotometricAfterChoosing(Colors colors, Photometric photometric) {
    switch (colors) {
        case Bilevel: return std::min(photometric, Photometric::BlackIsZero);
        case Colors16: return Photometric::Palette;
        case Colors256: return photometric >= Photometric::RGB ? Photometric::Palette : photometric;
        default: return photometric;
    }
}

class TiffPage : public ParamsPage {
public:
    void WriteTo(TIOParamsVals& params) const override {
        ParamsPage::WriteTo(params);
        params.SetImageIndex(working_.TIFFImageIndex);
    }

protected:
    explicit TiffPage(const ParamsPageContext& context) : ParamsPage(context, kFormatTiff) {}
};

class FullTiffPage final : public TiffPage {
public:
    explicit FullTiffPage(const ParamsPageContext& context) : TiffPage(context) {
        setObjectName("TabSheetTIFF1");
        AddRow(Text.WithColon(msg::Compression), compression_);
        AddRow(Text.WithColon(msg::Photometric), photometric_);
        AddRow(Text.WithColon(msg::Colors), colors_);
        AddRow(Text.WithColon(msg::ImageIndex),
               NewSpinEdit("Edit1", 1000, working_.TIFFImageIndex, EditEffect::Description));

        BeginGroup("GroupBox1", msg::ScannedDocumentInfo);
        AddRow(Text.WithColon(msg::Name), NewTextEdit("Edit4", working_.TIFFDocumentName));
        AddRow(Text.WithColon(msg::Description), NewTextEdit("Edit5", working_.TIFFImageDescription));
        AddRow(Text.WithColon(msg::PageName), NewTextEdit("Edit6", working_.TIFFPageName));
        AddRow(Text.WithColon(msg::PageNumber),
               {NewNumberEdit("Edit7", working_.TIFFPageNumber), new QLabel(Text(msg::PageOf)),
                NewNumberEdit("Edit8", working_.TIFFPageCount)});
        AddRow(Text.WithColon(msg::HorizontalPositionInches), NewNumberEdit("Edit2", working_.TIFFXPos));
        AddRow(Text.WithColon(msg::VerticalPositionInches), NewNumberEdit("Edit3", working_.TIFFYPos));
    }

private:
    void ShowWorkingCopy() override {
        TiffPage::ShowWorkingCopy();
        compression_->setCurrentIndex(TiffCompressionToIndex(working_.TIFFCompression));
        photometric_->setCurrentIndex(static_cast<int>(working_.TIFFPhotometric));
        colors_->setCurrentIndex(ColorsShownFor(working_.TIFFPhotometric, ColorsOf(GetLayout())));
    }

    Photometric GetPhotometric() const { return static_cast<Photometric>(photometric_->currentIndex()); }
    Colors GetColors() const { return static_cast<Colors>(colors_->currentIndex()); }

    void PhotometricChosen() {
        colors_->setCurrentIndex(ColorsAfterChoosing(GetPhotometric(), GetColors()));
        Edited(EditEffect::Description);
    }

    void ColorsChosen() {
        photometric_->setCurrentIndex(static_cast<int>(PhotometricAfterChoosing(GetColors(), GetPhotometric())));
        Edited(EditEffect::Description);
    }

    // The lists may show a correction of what was loaded, which any edit makes the working copy's.
    void Edited(EditEffect effect) override {
        const auto encoding = [this] {
            return std::tuple(working_.TIFFCompression, working_.TIFFPhotometric, GetLayout());
        };
        const auto before = encoding();
        working_.TIFFCompression = IndexToTiffCompression(compression_->currentIndex());
        working_.TIFFPhotometric = GetPhotometric();
        SetLayout(GetPhotometric() == Photometric::CMYK ? kCmykLayout : kLayouts[GetColors()]);
        TiffPage::Edited(encoding() == before ? effect : EditEffect::Picture);
    }

    QComboBox* compression_ =
        NewChoice("ComboBox2", kCompressionNames, [this](int) { Edited(EditEffect::Description); });
    QComboBox* photometric_ = NewChoice(
        "ComboBox3",
        {"WHITEISZERO/Gray", "BLACKISZERO/Gray", "RGB", "RGBPALETTE", "TRANSPMASK", "CMYK", "YCBCR", "CIELAB"},
        [this](int) { PhotometricChosen(); });
    QComboBox* colors_ = NewChoice("ComboBox4", {"B/W", "16", "256", "65536", "16M"}, [this](int) { ColorsChosen(); });
};

class SimplifiedTiffPage final : public TiffPage {
public:
    explicit SimplifiedTiffPage(const ParamsPageContext& context) : TiffPage(context) {
        setObjectName("TabSheetTIFF2");
        AddRow(Text.WithColon(msg::Compression), compression_);
        AddRow(Text.WithColon(msg::Colors), colors_);
    }

private:
    static constexpr std::array kColors = {Bilevel, Colors16, Colors256, TrueColor};

    void ShowWorkingCopy() override {
        FitLayoutToCompression();
        ShowLists();
    }

    void ShowLists() {
        compression_->setCurrentIndex(TiffCompressionToIndex(working_.TIFFCompression));
        const auto found = std::ranges::find(kColors, ColorsOf(GetLayout()));
        colors_->setCurrentIndex(found == kColors.end() ? -1 : static_cast<int>(found - kColors.begin()));
    }

    void FitLayoutToCompression() {
        if (IsCcitt(working_.TIFFCompression)) SetLayout(kBilevelLayout);
        if (working_.TIFFCompression == Compression::Jpeg) SetLayout(kTrueColorLayout);
    }

    void CompressionChosen(Compression compression) {
        working_.TIFFCompression = compression;
        if (IsCcitt(compression)) working_.TIFFPhotometric = Photometric::BlackIsZero;
        if (compression == Compression::Jpeg) working_.TIFFPhotometric = Photometric::YCbCr;
        ShowWorkingCopy();
        Edited(EditEffect::Picture);
    }

    void ColorsChosen(Colors colors) {
        SetLayout(kLayouts[colors]);
        const bool tooManyForFax = IsCcitt(working_.TIFFCompression) && colors != Bilevel;
        const bool tooFewForJpeg = working_.TIFFCompression == Compression::Jpeg && colors <= Colors16;
        if (tooManyForFax || tooFewForJpeg) working_.TIFFCompression = Compression::Uncompressed;
        ShowLists();
        Edited(EditEffect::Picture);
    }

    QComboBox* compression_ = NewChoice("ComboBox16", kCompressionNames,
                                        [this](int index) { CompressionChosen(IndexToTiffCompression(index)); });
    QComboBox* colors_ =
        NewChoice("ComboBox17", {"2", "16", "256", "16777216"}, [this](int index) { ColorsChosen(kColors[index]); });
};

}  // namespace

std::unique_ptr<ParamsPage> NewTiffPage(const ParamsPageContext& context) {
    if (context.Simplified) return std::make_unique<SimplifiedTiffPage>(context);
    return std::make_unique<FullTiffPage>(context);
}

}  // namespace qm
