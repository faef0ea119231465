#include "imagecore/color/icc_profile.h"

#include <lcms2.h>

#include <array>
#include <utility>

#include "imagecore/bitmap/bitmap.h"
#include "platform/io/byte_reader.h"
#include "platform/io/stream.h"
#include "platform/text_encoding.h"

namespace qm {
namespace {

constexpr std::int64_t kHeaderSize = 128;
constexpr std::int64_t kTagEntrySize = 12;
constexpr std::uint32_t kMostTags = 1000;
constexpr std::size_t kLongestText = 1000;

// By TIEColorRunFormat.
constexpr std::array<cmsUInt32Number, 9> kPixelTypes = {
    TYPE_RGB_8,  TYPE_BGR_8,     TYPE_CMYK_8_REV, TYPE_CMYK_8 | EXTRA_SH(2), TYPE_Lab_8, TYPE_GRAY_8,
    TYPE_RGB_16, TYPE_RGB_16_SE, TYPE_YCbCr_8,
};

template <auto Release>
std::shared_ptr<void> Own(void* handle) {
    return handle ? std::shared_ptr<void>(handle, Release) : nullptr;
}

std::optional<TIEColorRunFormat> RunFormatOf(TIEPixelFormat format) {
    switch (format) {
        case ie8g: return iecmsGray8;
        case ie24RGB: return iecmsBGR;
        case ieCMYK: return iecmsCMYK;
        case ieRGB48: return iecmsRGB48;
        case ieCIELab: return iecmsCIELab;
        default: return std::nullopt;
    }
}

// Our a and b are signed; Little CMS wants them offset by 128. Flipping the top bit goes either way.
void FlipLabSigns(std::uint8_t* pixels, int count) {
    for (int i = 0; i < count; ++i, pixels += sizeof(TCIELab)) {
        pixels[1] ^= 0x80;
        pixels[2] ^= 0x80;
    }
}

// Empty unless the text ends in time, and inside the profile.
QString TextAt(ByteView profile, std::size_t offset) {
    if (offset >= profile.size()) return {};
    const ByteView rest = profile.subspan(offset);
    const ByteView text = UpToZero(rest);
    return text.size() < std::min(rest.size(), kLongestText) ? DecodeText(text) : QString();
}

}  // namespace

TIEICC::TIEICC(const TIEICC& other) {
    *this = other;
}

TIEICC& TIEICC::operator=(const TIEICC& other) {
    if (this == &other) return *this;
    Clear();
    rawData_ = other.rawData_;
    profile_ = other.profile_;
    CprtText = other.CprtText;
    DescText = other.DescText;
    IsApplied = other.IsApplied;
    return *this;
}

void TIEICC::Assign(const TIEICC& other) {
    *this = other;
    IsApplied = false;
}

void TIEICC::LoadFromBuffer(ByteView data) {
    Bytes copy = ToBytes(data);  // `data` may be our own bytes
    Clear();
    rawData_ = std::move(copy);
    if (rawData_.empty()) return;
    profile_ = Own<cmsCloseProfile>(cmsOpenProfileFromMem(rawData_.data(), static_cast<cmsUInt32Number>(RawSize())));
    ParseTags();
}

void TIEICC::LoadSRGBProfile() {
    Clear();
    profile_ = Own<cmsCloseProfile>(cmsCreate_sRGBProfile());
}

void TIEICC::Clear() {
    FreeTransform();
    profile_.reset();
    rawData_.clear();
    CprtText.clear();
    DescText.clear();
    IsApplied = false;
}

void TIEICC::FreeTransform() {
    if (transform_) IsApplied = true;
    transform_.reset();
    lastRequest_.reset();
}

// ICC.1 7.3: after the header come a count, and a signature, an offset and a size for each tag.
void TIEICC::ParseTags() {
    ByteReader in(rawData_, ByteOrder::Big);
    if (in.Size() < kHeaderSize + 4) return;
    in.Seek(kHeaderSize);
    const std::uint32_t tagCount = in.U32();
    if (tagCount > kMostTags) return;

    for (std::uint32_t i = 0; i < tagCount && in.Remaining() >= kTagEntrySize; ++i) {
        const std::string_view signature = AsChars(in.View(4));
        const std::size_t offset = in.U32();
        const std::size_t size = in.U32();
        if (offset > rawData_.size() || size > rawData_.size()) return;
        if (size >= kLongestText) continue;
        if (signature == "cprt") CprtText = TextAt(rawData_, offset + 8);
        if (signature == "desc") DescText = TextAt(rawData_, offset + 12);
    }
}

void TIEICC::SaveToStream(TStream& stream, bool rawOnly) const {
    if (!rawOnly) stream.WriteValue<std::int32_t>(RawSize());
    stream.WriteBuffer(rawData_);
}

void TIEICC::RenewTransform(const TIEICC& destination, const ColorTransformKind& kind) {
    FreeTransform();
    lastRequest_ = TransformRequest{destination.profile_, kind};
    if (!IsValid() || !destination.IsValid()) return;
    transform_ = Own<cmsDeleteTransform>(cmsCreateTransform(profile_.get(), kPixelTypes[kind.Input],
                                                            destination.profile_.get(), kPixelTypes[kind.Output],
                                                            INTENT_PERCEPTUAL, cmsFLAGS_HIGHRESPRECALC));
}

bool TIEICC::TransformRow(const TIEICC& destination, const ColorTransformKind& kind, const void* source, void* target,
                          int count) {
    if (!lastRequest_ || lastRequest_->Destination != destination.profile_ || lastRequest_->Kind != kind) {
        RenewTransform(destination, kind);
    }
    if (!transform_) return false;
    if (count < 1) return true;

    Bytes offsetLab;
    if (kind.Input == iecmsCIELab) {
        offsetLab = ToBytes({static_cast<const std::uint8_t*>(source), count * sizeof(TCIELab)});
        FlipLabSigns(offsetLab.data(), count);
        source = offsetLab.data();
    }
    cmsDoTransform(transform_.get(), source, target, count);
    if (kind.Output == iecmsCIELab) FlipLabSigns(static_cast<std::uint8_t*>(target), count);
    return true;
}

bool TIEICC::ConvertBitmap(TIEBitmap& bitmap, TIEPixelFormat format, const TIEICC& destination) {
    const auto input = RunFormatOf(bitmap.GetPixelFormat());
    const auto output = RunFormatOf(format);
    TIEBitmap converted;
    if (!input || !output || !converted.Allocate(bitmap.GetWidth(), bitmap.GetHeight(), format)) return false;

    for (int y = 0; y < bitmap.GetHeight(); ++y) {
        if (!TransformRow(destination, {.Input = *input, .Output = *output}, std::as_const(bitmap).GetScanLine(y),
                          converted.GetScanLine(y), bitmap.GetWidth())) {
            return false;
        }
    }
    bitmap.AssignImage(std::move(converted));
    FreeTransform();
    return true;
}

TIEICC& ICCProfileSet::GetOutputICCProfile() {
    if (!output_) output_.emplace().LoadSRGBProfile();
    return *output_;
}

}  // namespace qm
