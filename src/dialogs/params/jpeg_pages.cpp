// The options of JPEG and JPEG 2000.

#include "dialogs/params/format_pages.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

class JpegPage final : public ParamsPage {
public:
    explicit JpegPage(const ParamsPageContext& context) : ParamsPage(context, kFormatJpeg) {
        setObjectName(context.Simplified ? "TabSheetJPEG2" : "TabSheetJPEG1");
        AddScale(Text.WithColon(msg::Quality), {.EditName = context.Simplified ? "Edit16" : "Edit22",
                                                .BarName = context.Simplified ? "TrackBar2" : "TrackBar13",
                                                .Maximum = 100,
                                                .TickInterval = 5,
                                                .Fallback = 50,
                                                .Get = [this] { return working_.JPEGQuality; },
                                                .Set = [this](int quality) { working_.JPEGQuality = quality; }});
        if (context.Simplified) return;

        BeginGroup("GroupBox5", msg::Advanced);
        AddRow(Text.WithColon(msg::DctMethod),
               NewList("ComboBox1", {"ISLOW", "IFAST", "FLOAT"}, working_.JPEGDCTMethod));
        AddRow(Text.WithColon(msg::SmoothingFactor),
               NewSpinEdit("Edit23", 100, working_.JPEGSmooth, EditEffect::Picture));
        AddRow(Text.WithColon(msg::Photometric),
               NewList("ComboBox13", {"RGB", "GrayScale", "YCbCr", "CMYK", "YCbCrK"}, working_.JPEGColorSpace));
        AddRow({},
               NewCheckBox("CheckBox2", Text(msg::OptimalHuffman), working_.JPEGOptimalHuffman, EditEffect::Picture));
        AddRow({}, NewCheckBox("CheckBox3", Text(msg::Progressive), working_.JPEGProgressive, EditEffect::Picture));
    }
};

class Jpeg2000Page final : public ParamsPage {
public:
    explicit Jpeg2000Page(const ParamsPageContext& context) : ParamsPage(context, kFormatJ2k) {
        setObjectName("TabSheetJ20001");
        AddScale(Text.WithColon(msg::Rate), {.EditName = "Edit15",
                                             .BarName = "TrackBar1",
                                             .Maximum = kFullRate,
                                             .TickInterval = 20,
                                             .Fallback = kFullRate,
                                             .Get = [this] { return Round(working_.J2KRate * kFullRate); },
                                             .Set = [this](int rate) { working_.J2KRate = double(rate) / kFullRate; }});
        if (context.Simplified) return;
        AddRow(Text.WithColon(msg::Photometric),
               NewList("ComboBox15", {"GrayScale", "RGB", "YCbCr"}, working_.J2KColorSpace));
    }

    void WriteTo(TIOParamsVals& params) const override {
        ParamsPage::WriteTo(params);
        params.BitsPerSample = 8;
        params.SamplesPerPixel = params.J2KColorSpace == TIEJ2kColorSpace::Gray ? 1 : 3;
    }

private:
    static constexpr int kFullRate = 1000;  // the rate is shown in thousandths
};

}  // namespace

std::unique_ptr<ParamsPage> NewJpegPage(const ParamsPageContext& context) {
    return std::make_unique<JpegPage>(context);
}

std::unique_ptr<ParamsPage> NewJpeg2000Page(const ParamsPageContext& context) {
    return std::make_unique<Jpeg2000Page>(context);
}

}  // namespace qm
