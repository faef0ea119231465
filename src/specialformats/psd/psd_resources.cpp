#include "specialformats/psd/psd_resources.h"

#include "formats/common/writing.h"
#include "imagecore/bitmap/color_words.h"
#include "metadata/iptc/photoshop_resources.h"
#include "platform/text_encoding.h"
#include "specialformats/psd/psd_thumbnail.h"

namespace qm::psd {
namespace {

constexpr std::uint16_t kThumbnailResource = 1036;
constexpr std::uint16_t kProfileResource = 1039;
constexpr std::uint16_t kTransparentIndexResource = 1047;
constexpr std::uint16_t kXmpResource = 1060;

constexpr std::uint8_t kWrittenTransparentIndex = 255;

void PsdApplyImageResource(std::uint16_t id, ByteView data, TIOParamsVals& params, Resources& resources) {
    const auto wordAt = [&](std::size_t offset) { return Load<std::uint16_t>(&data[offset], ByteOrder::Big); };
    switch (id) {
        case kResolutionResource:
            if (data.size() < 12) break;
            params.SetDpiX(wordAt(0));  // the whole parts of 16.16 numbers
            params.SetDpiY(wordAt(8));
            break;
        case kIptcResource: params.IPTCInfo.LoadFromBuffer(data); break;
        case kThumbnailResource: resources.HasThumbnail |= PsdReadThumbnail(data, params); break;
        case kProfileResource:
            params.GetInputICCProfile().LoadFromBuffer(data);
            resources.HasProfile = true;
            break;
        case kTransparentIndexResource:
            if (data.size() >= 2) resources.TransparentIndex = wordAt(0);
            break;
        case kXmpResource: params.XMPPacket = DecodeText(data); break;
        default: break;
    }
}

void PsdWriteResource(ByteWriter& out, std::uint16_t id, ByteView data) {
    if (!data.empty()) WritePhotoshopResource(out, id, data);
}

}  // namespace

bool PsdHasTransparentIndex(const TIEBitmap& merged) {
    const TIEBitmap* alpha = merged.GetMatchingAlphaChannel();
    if (merged.GetPixelFormat() != ie8p || !alpha) return false;
    for (int y = 0; y < merged.GetHeight(); ++y) {
        if (std::ranges::any_of(RowBytes(*alpha, y), [](int opacity) { return opacity != 0 && opacity != 255; })) {
            return false;
        }
    }
    const auto agrees = [](int index, int opacity) { return (index == kWrittenTransparentIndex) == (opacity == 0); };
    for (int y = 0; y < merged.GetHeight(); ++y) {
        if (!std::ranges::equal(RowBytes(merged, y), RowBytes(*alpha, y), agrees)) return false;
    }
    return true;
}

Palette PsdReadColorModeData(ByteView section) {
    Palette palette;
    const bool isPalette = section.size() == 3 * palette.size();
    for (int i = 0; i < kPaletteEntries; ++i) {
        palette[i] = isPalette ? IEMakeRGB(section[i], section[kPaletteEntries + i], section[2 * kPaletteEntries + i])
                               : IEMakeRGB(i, i, i);
    }
    return palette;
}

Resources PsdReadImageResources(ByteView section, TIOParamsVals& params) {
    params.PhotoshopResources = OtherPhotoshopResources(section);
    Resources resources;
    ByteReader in(section, ByteOrder::Big);
    try {
        while (in.Accept(kBlockSignature)) {
            const std::uint16_t id = in.U16();
            in.Skip(in.U8() | 1);  // the name, which with its length byte is padded to an even size
            const ByteView data = in.View(in.U32());
            if (!data.empty()) PsdApplyImageResource(id, data, params, resources);
            in.Skip(data.size() % 2);
        }
    } catch (const TruncatedInput&) {
        // A damaged block ends the resources, but the picture does not depend on them.
    }
    return resources;
}

Bytes PsdWriteColorModeData(const TIEBitmap& merged) {
    Bytes section;
    if (merged.GetPixelFormat() != ie8p) return section;
    for (const ColorChannel channel : kRedGreenBlue) {
        for (int i = 0; i < kPaletteEntries; ++i) section.push_back(merged.GetPaletteColor(i).*channel);
    }
    return section;
}

Bytes PsdWriteImageResources(const TIEBitmap& merged, const TIOParamsVals& params) {
    const TIEICC& profile = params.GetInputICCProfile();
    ByteWriter out(ByteOrder::Big);
    PsdWriteResource(out, kResolutionResource, PhotoshopResolution(params.GetDpiX(), params.GetDpiY()));
    if (PsdHasTransparentIndex(merged)) {
        PsdWriteResource(out, kTransparentIndexResource, std::array<std::uint8_t, 2>{0, kWrittenTransparentIndex});
    }
    PsdWriteResource(out, kIptcResource, params.IPTCInfo.SaveToBuffer(false));
    if (!profile.IsApplied) PsdWriteResource(out, kProfileResource, profile.RawData());
    PsdWriteResource(out, kThumbnailResource, PsdBuildThumbnail(params.ExifThumbnail.get()));
    PsdWriteResource(out, kXmpResource, AsBytes(params.XMPPacket.toUtf8()));
    out.Write(params.PhotoshopResources);
    return out.Take();
}

}  // namespace qm::psd
