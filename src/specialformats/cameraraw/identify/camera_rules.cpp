#include "specialformats/cameraraw/identify/camera_rules.h"

#include <QSize>
#include <QStringList>

#include "platform/scoped.h"

#include "specialformats/cameraraw/identify/color_matrices.h"
#include "specialformats/cameraraw/identify/fields.h"
#include "specialformats/cameraraw/identify/look_alikes.h"
#include "specialformats/cameraraw/load/diagonal_rows.h"
#include "specialformats/cameraraw/load/loaders.h"
#include "specialformats/losslessjpeg/lossless_jpeg.h"

namespace qm::raw {
namespace {

// A camera must meet all the conditions that are set.
struct Key {
    const char* Maker = nullptr;
    const char* AnyCaseMaker = nullptr;
    const char* Models = nullptr;  // parted by '|'
    const char* ModelPrefix = nullptr;
    int FrameWidth = 0;
    int FrameHeight = 0;
    bool (*Test)(ByteReader&) = nullptr;
};

// What a rule leaves at zero keeps the container's value, or the default.
struct Rule {
    Key For;
    const char* Model = nullptr;
    QSize Visible{0, 0};
    QSize Frame{0, 0};
    int Top = 0;
    int Left = 0;
    int Offset = 0;
    std::optional<std::uint32_t> Pattern;
    int Channels = 0;
    LoaderRoutine Loader = nullptr;
    std::optional<Multipliers> Balance;
    std::optional<Matrix> Colors;
    int Black = 0;
    int White = 0;
    void (*Special)(Camera&, ByteReader&) = nullptr;
};

constexpr Multipliers RedBlue(float red, float blue) {
    return {red, 1, blue, 1};
}

bool Matches(const Key& key, const Camera& camera, ByteReader& in) {
    return (!key.Maker || camera.MakerName == key.Maker) &&
           (!key.AnyCaseMaker || camera.MakerName.compare(key.AnyCaseMaker, Qt::CaseInsensitive) == 0) &&
           (!key.Models || QString(key.Models).split('|').contains(camera.ModelName)) &&
           (!key.ModelPrefix || camera.ModelName.startsWith(key.ModelPrefix)) &&
           (!key.FrameWidth || camera.FrameWidth == key.FrameWidth) &&
           (!key.FrameHeight || camera.FrameHeight == key.FrameHeight) && (!key.Test || key.Test(in));
}

void Apply(const Rule& rule, Camera& camera, ByteReader& in) {
    const auto take = [](auto& field, const auto& value) {
        if (value) field = value;
    };
    take(camera.ModelName, rule.Model);
    take(camera.VisibleWidth, rule.Visible.width());
    take(camera.VisibleHeight, rule.Visible.height());
    take(camera.FrameWidth, rule.Frame.width());
    take(camera.FrameHeight, rule.Frame.height());
    take(camera.VisibleTop, rule.Top);
    take(camera.VisibleLeft, rule.Left);
    take(camera.SensorOffset, rule.Offset);
    take(camera.ChannelCount, rule.Channels);
    take(camera.Loader, rule.Loader);
    take(camera.ColorMatrix, rule.Colors);
    take(camera.BlackLevel, rule.Black);
    take(camera.WhiteLevel, rule.White);
    camera.CfaPattern = rule.Pattern.value_or(camera.CfaPattern);
    camera.WbMultipliers = rule.Balance.value_or(camera.WbMultipliers);
    if (rule.Special) rule.Special(camera, in);
}

void ApplyFirstMatch(std::span<const Rule> rules, Camera& camera, ByteReader& in) {
    const auto rule = std::ranges::find_if(rules, [&](const Rule& r) { return Matches(r.For, camera, in); });
    if (rule != rules.end()) Apply(*rule, camera, in);
}

void WidenPackedD100(Camera& camera, ByteReader&) {
    if (camera.RawCompression != kNikonCompression || camera.Loader != NikonPacked12LoadRaw) return;
    camera.FrameWidth = camera.VisibleWidth + 6;
    camera.VisibleWidth += 3;
}

template <int Position>
void ReadMinoltaGains(Camera& camera, ByteReader& in) {
    in.Order = camera.Order = ByteOrder::Big;
    const auto gains = ValuesAt<4>(in, Position);
    camera.CameraRedRatio = Ratio(gains[0], gains[2]);
    camera.CameraBlueRatio = Ratio(gains[1], gains[3]);
}

// clang-format off

// Sizes are width by height, here and below.
constexpr Rule kDimageGModels[] = {
    {.For = {.ModelPrefix = "DiMAGE G4"}, .Visible = {2304, 1716}, .Offset = 5056, .Special = ReadMinoltaGains<2078>},
    {.For = {.ModelPrefix = "DiMAGE G5"}, .Visible = {2607, 1956}, .Frame = {2624, 0}, .Offset = 4016,
     .Special = ReadMinoltaGains<1936>},
    {.For = {.ModelPrefix = "DiMAGE G6"}, .Visible = {2848, 2136}, .Offset = 4032, .Special = ReadMinoltaGains<2030>},
};

constexpr Rule kMinoltaModels[] = {
    {.For = {.ModelPrefix = "DiMAGE A1"}, .Loader = MsbPacked12LoadRaw, .White = 15916},
    {.For = {.ModelPrefix = "DiMAGE A"}, .Loader = MsbPacked12LoadRaw, .White = 16380},
    {.For = {.ModelPrefix = "DiMAGE G"}, .Pattern = 0x61616161, .Loader = UnpackedBeLow10LoadRaw, .White = 15856,
     .Special = [](Camera& camera, ByteReader& in) { ApplyFirstMatch(kDimageGModels, camera, in); }},
};

constexpr Rule kPhaseOneBacks[] = {
    {.For = {.FrameHeight = 2060}, .Model = "LightPhase", .Visible = {3080, 2048}, .Top = 5, .Left = 22,
     .Balance = RedBlue(1.331, 1.154)},
    {.For = {.FrameHeight = 2682}, .Model = "H10", .Visible = {4012, 2672}, .Top = 5, .Left = 26},
    {.For = {.FrameHeight = 4128}, .Model = "H20", .Visible = {4098, 4098}, .Top = 20, .Left = 26,
     .Balance = RedBlue(1.963, 1.43)},
    {.For = {.FrameHeight = 5488}, .Model = "H25", .Visible = {4098, 5458}, .Top = 20, .Left = 26,
     .Balance = RedBlue(2.8, 1.2)},
};

constexpr Rule kSigmaHeights[] = {
    {.For = {.FrameHeight = 763}, .Visible = {0, 756}, .Top = 2},
    {.For = {.FrameHeight = 1531}, .Visible = {0, 1514}, .Top = 7},
};

constexpr Rule kSigmaWidths[] = {
    {.For = {.FrameWidth = 1152}, .Visible = {1136, 0}, .Left = 8},
    {.For = {.FrameWidth = 2304}, .Visible = {2271, 0}, .Left = 17},
};

// clang-format on

void SetUpPhaseOne(Camera& camera, ByteReader& in) {
    ApplyFirstMatch(kPhaseOneBacks, camera, in);
    camera.CfaPattern = camera.VisibleTop % 2 ? 0x94949494 : 0x49494949;
}

void SetUpSigma(Camera& camera, ByteReader& in) {
    ApplyFirstMatch(kSigmaHeights, camera, in);
    ApplyFirstMatch(kSigmaWidths, camera, in);
    if (2 * camera.VisibleHeight < camera.VisibleWidth) camera.YStretch = 2;
    camera.LayeredSensor = true;
    if (camera.ModelName == "SD10") {
        camera.WbMultipliers[0] *= 2.07F;
        camera.WbMultipliers[2] *= 2.3F;
    }
    camera.ColorMatrix = RawFoveonMatrix(camera.WbMultipliers);
}

// clang-format off

// The first rule that matches is the camera's. Where a row names only a loader we know no more: such a camera decodes,
// with the default colours, if its container gives a size. The diagonal sensors have the size that their rows fill.
constexpr Rule kRules[] = {
    {.For = {.Models = "PowerShot 600"}, .Visible = {854, 613}, .Pattern = 0xE1E4E1E4, .Channels = 4,
     .Loader = CanonInterlaced10LoadRaw, .Balance = {{1.137, 1.257, 1, 1}}},
    {.For = {.Models = "PowerShot A5|PowerShot A5 Zoom"}, .Visible = {960, 776}, .Frame = {992, 0},
     .Pattern = 0x1E4E1E4E, .Channels = 4, .Loader = CanonPacked10LoadRaw, .Balance = {{1.5842, 1.2966, 1.0419, 1}}},
    {.For = {.Models = "PowerShot A50|PowerShot Pro70"}, .Loader = CanonPacked10LoadRaw},
    {.For = {.Models = "PowerShot Pro90 IS"}},  // none of the sensors that follow, whatever its width
    {.For = {.Maker = "Canon", .Models = "PowerShot G1", .FrameWidth = 2144}, .Visible = {2088, 1550}, .Top = 8,
     .Left = 4, .Pattern = 0xB4B4B4B4, .Channels = 4, .Balance = {{1.446, 1.405, 1.016, 1}}},
    {.For = {.Maker = "Canon", .FrameWidth = 2144}, .Visible = {2088, 1550}, .Top = 8, .Left = 4,
     .Balance = RedBlue(1.785, 1.266)},
    {.For = {.Maker = "Canon", .Models = "EOS Kiss Digital", .FrameWidth = 3152}, .Visible = {3088, 2056}, .Top = 12,
     .Left = 64, .Balance = RedBlue(1.882, 1.094), .White = 16000},
    {.For = {.Maker = "Canon", .FrameWidth = 3152}, .Visible = {3088, 2056}, .Top = 12, .Left = 64,
     .Balance = RedBlue(2.242, 1.245), .White = 16000},
    {.For = {.Models = "EOS-1D Mark II|EOS 20D"}, .Visible = {3596 - 74, 2360 - 12}, .Frame = {3596, 2360}, .Top = 12,
     .Left = 74, .Pattern = 0x94949494, .Balance = RedBlue(1.95, 1.36)},

    {.For = {.Models = "D1X"}, .Visible = {4024, 0}, .Pattern = 0x16161616, .Balance = RedBlue(1.91, 1.22),
     .Special = [](Camera& camera, ByteReader&) { camera.YStretch = 2; }},
    {.For = {.Models = "D100"}, .Pattern = 0x61616161, .Balance = RedBlue(2.374, 1.677), .White = 15632,
     .Special = WidenPackedD100},
    {.For = {.Models = "E950"}, .Channels = 4, .Loader = NikonInterlaced10LoadRaw, .Colors = RawNikonE950Matrix},
    {.For = {.Models = "E990", .Test = RawNikonIsE990}, .Visible = {2064, 1540}, .Pattern = 0xB4B4B4B4, .Channels = 4,
     .Balance = {{1.196, 1.246, 1.018, 1}}, .Colors = RawNikonE950Matrix},
    {.For = {.Models = "E990"}, .Model = "E995", .Visible = {2064, 1540}, .Pattern = 0xE1E1E1E1, .Channels = 4,
     .Balance = {{1.253, 1.178, 1, 1.035}}},
    {.For = {.Models = "E2100", .Test = RawNikonIsE2100}, .Visible = {1616, 1206}, .Loader = NikonInterlaced12LoadRaw,
     .Balance = RedBlue(1.945, 1.04)},
    {.For = {.Models = "E2100"}, .Model = "E2500", .Visible = {1616, 1204}, .Pattern = 0x4B4B4B4B, .Channels = 4,
     .Balance = {{1.3, 1.3, 1, 1.148}}},
    {.For = {.Models = "E4300", .Test = RawMinoltaIsZ2}, .Model = "DiMAGE Z2", .Visible = {2288, 1710},
     .Pattern = 0x16161616, .Loader = NikonInterlaced12LoadRaw,
     .Special = [](Camera& camera, ByteReader&) { camera.MakerName = "Minolta"; }},
    {.For = {.Models = "E4300"}, .Visible = {2288, 1710}, .Pattern = 0x16161616},

    {.For = {.Models = "FinePixS2Pro"}, .Visible = {3583, 3584}, .Pattern = 0x61616161, .Loader = FujifilmS2ProLoadRaw,
     .Balance = RedBlue(1.424, 1.718), .Black = 512},
    {.For = {.Models = "FinePix S5000"}, .Visible = DiagonalFrameSize(kFujifilmS5000Rows),
     .Loader = FujifilmS5000LoadRaw},
    {.For = {.Models = "FinePix S7000|FinePix E550"}, .Visible = DiagonalFrameSize(kFujifilmS7000Rows),
     .Loader = FujifilmS7000LoadRaw},
    {.For = {.Models = "FinePix F700|FinePix S20Pro"}, .Visible = DiagonalFrameSize(kFujifilmF700Rows),
     .Loader = FujifilmF700LoadRaw},

    {.For = {.Models = "Digital Camera KD-400Z|Digital Camera KD-510Z"}, .Loader = UnpackedBeLow10LoadRaw},
    {.For = {.AnyCaseMaker = "MINOLTA"}, .Loader = UnpackedBeLow12LoadRaw, .Balance = RedBlue(1.42, 1.25),
     .White = 15860, .Special = [](Camera& camera, ByteReader& in) { ApplyFirstMatch(kMinoltaModels, camera, in); }},
    {.For = {.Models = "*ist D"}, .Loader = UnpackedBeLow12LoadRaw},
    {.For = {.Models = "Optio S|Optio S4"}, .Loader = MsbPacked12LoadRaw},

    {.For = {.Maker = "Phase One"}, .Loader = PhaseOneScrambledLoadRaw, .White = 0xFFFF, .Special = SetUpPhaseOne},
    {.For = {.Models = "Ixpress"}, .Loader = ImaconIxpressLoadRaw},
    {.For = {.Maker = "Sinar", .Test = [](ByteReader& in) { return StartsWith(BytesAt(in, 0, 4), "8BPS"); }},
     .Loader = UnpackedBe16LoadRaw},
    {.For = {.Maker = "Leaf"}, .Loader = UnpackedBe16LoadRaw},

    {.For = {.Models = "DIGILUX 2|DMC-LC1|E-1"}, .Loader = UnpackedLeHigh12LoadRaw},
    {.For = {.Models = "E-10"}, .Loader = UnpackedBeHigh12LoadRaw},
    {.For = {.ModelPrefix = "E-20"}, .Loader = UnpackedBeHigh12LoadRaw},
    {.For = {.Models = "C5050Z|C5060WZ|C8080WZ"}, .Loader = OlympusInterlaced12LoadRaw},
    {.For = {.Models = "N DIGITAL"}, .Loader = MsbPacked12LoadRaw},
    {.For = {.Models = "DSC-F828"}, .Visible = {3288, 2460}, .Frame = {3360, 0}, .Left = 5, .Pattern = 0xB4B4B4B4,
     .Channels = 4, .Loader = SonyF828LoadRaw, .Balance = {{1.512, 1.02, 1.405, 1}}, .Colors = RawSonyMatrix},

    {.For = {.AnyCaseMaker = "KODAK", .Models = "DCS620C"}, .Pattern = 0x61616161, .Balance = {{1, 1.002, 1.818, 1}},
     .Black = 720},
    {.For = {.AnyCaseMaker = "KODAK", .Models = "DCS760M"}, .Pattern = 0, .Channels = 1},
    {.For = {.AnyCaseMaker = "KODAK"}, .Pattern = 0x61616161},

    {.For = {.Maker = "Rollei"}, .Loader = RolleiD530LoadRaw},
    {.For = {.Maker = "SIGMA"}, .Pattern = 0, .Loader = FoveonX3LoadRaw, .Balance = RedBlue(1.179, 0.713),
     .White = 5600, .Special = SetUpSigma},
    {.For = {.Models = "PC-CAM 600|QV-2000UX|QV-3*00EX"}, .Loader = EightBitLoadRaw},
    {.For = {.Models = "QV-4000"}, .Loader = UnpackedBeHigh12LoadRaw},
    {.For = {.Models = "QV-5700"}, .Loader = CasioPacked10LoadRaw},
    {.For = {.Models = "EX-P600"}, .Loader = MsbPacked12LoadRaw},
    {.For = {.Maker = "Nucore"}, .Loader = NucoreLoadRaw},
};

// clang-format on

// The directories of most such files describe only their previews; the frame header of the sensor data has its size
// (T.81 B.2.2), in pixels of one sample for each component.
void TakeLosslessFrameSize(Camera& camera, ByteReader& in) {
    if (camera.FrameWidth != 0 && camera.FrameHeight != 0) return;
    in.Seek(camera.SensorOffset);
    const ScopedValue bigEndian(in.Order, ByteOrder::Big);
    const LosslessJpegHeader header = ReadLosslessJpegHeader(in);
    camera.FrameWidth = header.Width * header.ComponentCount;
    camera.FrameHeight = header.Height;
}

void ApplyMakerRules(Camera& camera, ByteReader& in) {
    if (camera.MakerName == "NIKON") {
        camera.Loader = RawNikonIsCompressed(camera, in) ? NikonCompressedLoadRaw : NikonPacked12LoadRaw;
    } else if (camera.MakerName == "Canon" && !camera.IsCiff) {
        camera.CfaPattern = 0x61616161;
        camera.Loader = LosslessHuffmanLoadRaw;
        TakeLosslessFrameSize(camera, in);
    } else if (camera.MakerName == "Canon" && camera.FrameWidth != 0) {
        camera.Loader = CanonCompressedLoadRaw;
    }
}

// False for a compression that we do not know.
bool ChooseKodakLoader(Camera& camera) {
    constexpr int kByModel = 32867;
    constexpr int kColorFilterArray = 32803;
    switch (camera.RawCompression) {
        case 0:
        case 1: camera.Loader = KodakEasyLoadRaw; return true;
        case kJpegCompression: camera.Loader = LosslessHuffmanLoadRaw; return true;
        case kByModel: return true;
        case kKodakNibbleCompression: break;
        default: return false;
    }
    if (camera.RawPhotometric == kColorFilterArray) {
        camera.Loader = Kodak65000LoadRaw;
    } else {
        camera.Loader = KodakYCbCrLoadRaw;
        camera.VisibleWidth += camera.VisibleWidth % 2;
        camera.VisibleHeight += camera.VisibleHeight % 2;
        camera.CfaPattern = 0;
    }
    return true;
}

Rule Dc2xRule(bool isDc25, std::int64_t fileSize) {
    const bool isLarge = fileSize > 99999;
    const int frameWidth = isLarge ? 512 : 256;
    const int dc25Offset = isLarge ? 15937 : 15681;
    return {.Model = isDc25 ? "DC25" : "DC20",
            .Visible = {isLarge ? 501 : 249, 242},
            .Frame = {frameWidth, 0},
            .Offset = isDc25 ? dc25Offset : frameWidth + 1,
            .Pattern = isDc25 ? 0xB4B4B4B4 : 0x8D8D8D8D,
            .Channels = 4,
            .Loader = KodakEasyLoadRaw,
            .Balance = {{1, 1.179, 1.209, 1.036}},
            .Colors = RawKodakDc20Matrix(0.5)};
}

Rule SmallKodakRule(const Camera& camera, std::int64_t fileSize) {
    const QString& model = camera.ModelName;
    if (model == "DC20" || model.contains("DC25")) return Dc2xRule(model != "DC20", fileSize);
    if (model == "Digital Camera 40") {
        return {.Model = "DC40", .Visible = {768, 512}, .Offset = 1152, .Loader = KodakDc40LoadRaw};
    }
    if (model.contains("DC50")) {
        return {.Model = "DC50", .Visible = {768, 512}, .Offset = 19712, .Loader = KodakDc40LoadRaw};
    }
    if (model.contains("DC120")) {
        const bool isJpeg = camera.RawCompression == kJpegCompression;
        return {
            .Model = "DC120", .Visible = {848, 976}, .Loader = isJpeg ? RawLoadKodakJpeg : KodakDc120RotatedLoadRaw};
    }
    return {};
}

}  // namespace

void ApplyCameraRules(Camera& camera, ByteReader& in) {
    ApplyMakerRules(camera, in);
    camera.VisibleWidth = camera.FrameWidth;
    camera.VisibleHeight = camera.FrameHeight;
    ApplyFirstMatch(kRules, camera, in);
    if (!camera.IsKodak()) return;
    if (ChooseKodakLoader(camera)) {
        Apply(SmallKodakRule(camera, in.Size()), camera, in);
    } else {
        camera.Loader = nullptr;
    }
}

}  // namespace qm::raw
