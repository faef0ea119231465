#include "imagecore/color/cmyk.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "imagecore/bitmap/color_words.h"
#include "imagecore/color/icc_profile.h"
#include "imagecore/library/settings.h"
#include "platform/io/file_stream.h"

namespace qm {
namespace {

enum class ProfileState { NotTried, Ready, Missing };

// Once both have their transforms they are only read, which is what lets threads share them.
TIEICC IEDefaultCmykProfile;
TIEICC IEDefaultRgbProfile;
std::atomic<ProfileState> profileState = ProfileState::NotTried;
std::mutex profileLock;

bool SeparateByProfile(std::span<const TRGB> colors, std::span<TCMYK> inks) {
    return IEDefaultRgbProfile.TransformRow(IEDefaultCmykProfile, {.Input = iecmsBGR, .Output = iecmsCMYK},
                                            colors.data(), inks.data(), static_cast<int>(colors.size()));
}

bool PrintByProfile(std::span<const TCMYK> inks, std::span<TRGB> colors) {
    return IEDefaultCmykProfile.TransformRow(IEDefaultRgbProfile, {.Input = iecmsCMYK, .Output = iecmsBGR}, inks.data(),
                                             colors.data(), static_cast<int>(inks.size()));
}

bool PrepareProfiles() {
    try {
        IEDefaultCmykProfile.LoadFromBuffer(ReadFile(kDefaultCmykProfilePath));
    } catch (const EStreamError&) {
        return false;
    }
    IEDefaultRgbProfile.LoadSRGBProfile();
    TCMYK inks[1] = {};
    TRGB colors[1] = {};
    return PrintByProfile(inks, colors) && SeparateByProfile(colors, inks);
}

bool UsesProfile() {
    return IECmykProfileConversion && LoadDefaultCmykProfile();
}

TRGB PrintByArithmetic(TCMYK inks) {
    const auto [cyan, magenta, yellow, black] = inks;
    return IEMakeRGB(cyan * black / 255, magenta * black / 255, yellow * black / 255);
}

TCMYK SeparateByArithmetic(TRGB color) {
    const std::uint8_t black = std::max({color.R, color.G, color.B, std::uint8_t{1}});
    const auto ink = [black](int channel) { return static_cast<std::uint8_t>(channel * 255 / black); };
    return {ink(color.R), ink(color.G), ink(color.B), black};
}

}  // namespace

bool LoadDefaultCmykProfile() {
    if (profileState == ProfileState::NotTried) {
        const std::scoped_lock lock(profileLock);
        if (profileState == ProfileState::NotTried) {
            profileState = PrepareProfiles() ? ProfileState::Ready : ProfileState::Missing;
        }
    }
    return profileState == ProfileState::Ready;
}

void FreeDefaultColorProfiles() {
    const std::scoped_lock lock(profileLock);
    profileState = ProfileState::NotTried;
    IEDefaultCmykProfile.Clear();
    IEDefaultRgbProfile.Clear();
}

void CmykToRgb(std::span<const TCMYK> inks, std::span<TRGB> colors) {
    if (UsesProfile() && PrintByProfile(inks, colors)) return;
    std::ranges::transform(inks, colors.begin(), PrintByArithmetic);
}

void RgbToCmyk(std::span<const TRGB> colors, std::span<TCMYK> inks) {
    if (UsesProfile() && SeparateByProfile(colors, inks)) return;
    std::ranges::transform(colors, inks.begin(), SeparateByArithmetic);
}

TRGB CmykToRgb(TCMYK inks) {
    TRGB color;
    CmykToRgb({&inks, 1}, {&color, 1});
    return color;
}

TCMYK RgbToCmyk(TRGB color) {
    TCMYK inks{};
    RgbToCmyk({&color, 1}, {&inks, 1});
    return inks;
}

}  // namespace qm
