// The options of GIF, BMP, PCX, PNG and TGA.

#include <algorithm>

#include "dialogs/params/format_pages.h"

namespace qm {
namespace {

class GifPage final : public ParamsPage {
public:
    explicit GifPage(const ParamsPageContext& context) : ParamsPage(context, kFormatGif) {
        setObjectName(context.Simplified ? "TabSheetGIF2" : "TabSheetGIF1");
        AddColors(context.Simplified ? "ComboBox18" : "ComboBox5");
        if (context.Simplified) return;

        AddRow(Text.WithColon(msg::ImageIndex),
               NewSpinEdit("Edit9", 1000, working_.GIFImageIndex, EditEffect::Description));
        AddTransparency();
        AddRow({},
               NewCheckBox("CheckBox5", Text.WithColon(msg::Interlaced), working_.GIFInterlaced, EditEffect::Picture));
        AddRow(Text.WithColon(msg::Background), NewColorPanel("Panel4", working_.GIFBackground, ColorSource::Palette));

        BeginGroup("GroupBox2", msg::Advanced);
        AddRow(Text.WithColon(msg::HorizontalPosition), NewNumberEdit("Edit10", working_.GIFXPos));
        AddRow(Text.WithColon(msg::VerticalPosition), NewNumberEdit("Edit11", working_.GIFYPos));
        AddRow(Text.WithColon(msg::DelayTime), {NewNumberEdit("Edit12", working_.GIFDelayTime), new QLabel("1/100 s")});
    }

    void WriteTo(TIOParamsVals& params) const override {
        ParamsPage::WriteTo(params);
        params.SetImageIndex(working_.GIFImageIndex);
    }

private:
    void AddColors(const QString& name) {
        QComboBox* colors = NewChoice(name, {"B/W", "4", "8", "16", "32", "64", "128", "256"}, [this](int index) {
            working_.BitsPerSample = index + 1;
            Edited(EditEffect::Picture);
        });
        AddShowStep([this, colors] {
            working_.BitsPerSample = std::clamp(working_.BitsPerSample, 1, 8);
            colors->setCurrentIndex(working_.BitsPerSample - 1);
        });
        AddRow(Text.WithColon(msg::Colors), colors);
    }

    void AddTransparency() {
        QCheckBox* transparent = NewCheckBox("CheckBox4", Text.WithColon(msg::Transparent), working_.GIFTransparent,
                                             EditEffect::Description);
        QWidget* panel = NewColorPanel("Panel3", working_.GIFTranspColor, ColorSource::Palette);
        AddRow({}, transparent);
        for (QWidget* dependent : {AddRow(Text.WithColon(msg::TransparentColor), panel), panel}) {
            dependent->setEnabled(false);
            connect(transparent, &QCheckBox::toggled, dependent, &QWidget::setEnabled);
        }
    }
};

struct ColorChoice {
    const char* Caption;
    SampleLayout Layout;
};

constexpr ColorChoice kBilevel{"B/W", kBilevelLayout};
constexpr ColorChoice k16Colors{"16", k16ColorLayout};
constexpr ColorChoice k256Colors{"256", k256ColorLayout};
constexpr ColorChoice kTrueColor{"16M", kTrueColorLayout};
constexpr ColorChoice kPaddedTrueColor{"16M (32bit)", kTrueColorLayout};

// A page whose format has a few fixed numbers of colours.
class ColorChoicePage : public ParamsPage {
protected:
    using ParamsPage::ParamsPage;

    void AddColors(const QString& name, const std::vector<ColorChoice>& choices) {
        QStringList captions;
        for (const ColorChoice& choice : choices) captions.append(choice.Caption);
        QComboBox* colors = NewChoice(name, captions, [this, choices](int index) {
            SetLayout(choices[index].Layout);
            Edited(EditEffect::Picture);
        });
        AddShowStep([this, colors, choices] {
            const auto find = [&](SampleLayout layout) {
                return std::ranges::find(choices, layout, &ColorChoice::Layout);
            };
            if (find(GetLayout()) == choices.end()) {
                SetLayout(working_.SamplesPerPixel == 1 ? k256ColorLayout : kTrueColorLayout);
            }
            colors->setCurrentIndex(static_cast<int>(find(GetLayout()) - choices.begin()));
        });
        AddRow(Text.WithColon(msg::Colors), colors);
    }
};

class BmpPage final : public ColorChoicePage {
public:
    explicit BmpPage(const ParamsPageContext& context) : ColorChoicePage(context, kFormatBmp) {
        setObjectName("TabSheetBMP1");
        AddRow(Text.WithColon(msg::Compression),
               NewList("ComboBox6", {"UNCOMPRESSED", "RLE"}, working_.BMPCompression));
        AddColors("ComboBox7", {kBilevel, k16Colors, k256Colors, kTrueColor, kPaddedTrueColor});
    }
};

class PcxPage final : public ColorChoicePage {
public:
    explicit PcxPage(const ParamsPageContext& context) : ColorChoicePage(context, kFormatPcx) {
        setObjectName("TabSheetPCX1");
        AddRow(Text.WithColon(msg::Compression),
               NewList("ComboBox8", {"UNCOMPRESSED", "RLE"}, working_.PCXCompression));
        AddColors("ComboBox9", {kBilevel, k16Colors, k256Colors, kTrueColor});
    }
};

class PngPage final : public ColorChoicePage {
public:
    explicit PngPage(const ParamsPageContext& context) : ColorChoicePage(context, kFormatPng) {
        setObjectName("TabSheetPNG1");
        AddColors("ComboBox10", {kBilevel, k256Colors, kTrueColor});
        if (context.Simplified) return;

        AddRow(Text.WithColon(msg::Background),
               NewColorPanel("Panel1", working_.PNGBackground, ColorSource::PaletteIfAny));
        BeginGroup("GroupBox3", msg::Advanced);
        AddRow(Text.WithColon(msg::Filter), NewList("ComboBox11", {"None", "Sub", "Paeth"}, working_.PNGFilter));
        AddRow(Text.WithColon(msg::Compression),
               NewList("ComboBox12", {"None", "1", "2", "3", "4", "5", "6", "7", "8", "Max"}, working_.PNGCompression));
        AddRow({}, NewCheckBox("CheckBox6", Text(msg::Interlaced), working_.PNGInterlaced, EditEffect::Picture));
    }
};

class TgaPage final : public ColorChoicePage {
public:
    explicit TgaPage(const ParamsPageContext& context) : ColorChoicePage(context, kFormatTga) {
        setObjectName("TabSheetTGA1");
        AddColors("ComboBox14", {kBilevel, k256Colors, kTrueColor});
        AddRow({},
               NewCheckBox("CheckBox1", Text.WithColon(msg::Compression), working_.TGACompressed, EditEffect::Picture));
        if (context.Simplified) return;

        AddRow(Text.WithColon(msg::Background),
               NewColorPanel("Panel5", working_.TGABackground, ColorSource::PaletteIfAny));
        AddRow(Text.WithColon(msg::Name), NewTextEdit("Edit13", working_.TGAJobName));
        AddRow(Text.WithColon(msg::Description), NewTextEdit("Edit14", working_.TGAImageID));
    }
};

}  // namespace

std::unique_ptr<ParamsPage> NewGifPage(const ParamsPageContext& context) {
    return std::make_unique<GifPage>(context);
}

std::unique_ptr<ParamsPage> NewBmpPage(const ParamsPageContext& context) {
    return std::make_unique<BmpPage>(context);
}

std::unique_ptr<ParamsPage> NewPcxPage(const ParamsPageContext& context) {
    return std::make_unique<PcxPage>(context);
}

std::unique_ptr<ParamsPage> NewPngPage(const ParamsPageContext& context) {
    return std::make_unique<PngPage>(context);
}

std::unique_ptr<ParamsPage> NewTgaPage(const ParamsPageContext& context) {
    return std::make_unique<TgaPage>(context);
}

}  // namespace qm
