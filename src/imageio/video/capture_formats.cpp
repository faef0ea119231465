#include "imageio/video/capture_formats.h"

#include <gst/video/video.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <limits>
#include <string_view>

#include "imageio/video/gst_objects.h"

namespace qm::video {
namespace {

// By GStreamer's name of the pixel layout, or of the compression.
constexpr std::pair<std::string_view, const char*> kSubtypes[] = {
    {"I420", "IYUV"},       {"YVU9", "YVU9"},       {"IYU1", "Y411"},  {"YUY2", "YUY2"},
    {"YVYU", "YVYU"},       {"UYVY", "UYVY"},       {"YV12", "YV12"},  {"AYUV", "AYUV"},
    {"image/jpeg", "MJPG"}, {"video/x-dv", "DVSD"}, {"RGB8P", "RGB8"}, {"RGB16", "RGB565"},
    {"RGB15", "RGB555"},    {"BGR", "RGB24"},       {"BGRx", "RGB32"}, {"BGRA", "ARGB32"},
};

constexpr std::pair<v4l2_std_id, const char*> kStandards[] = {
    {V4L2_STD_NTSC_M, "NTSC_M"},      {V4L2_STD_NTSC_M_JP, "NTSC_M_J"}, {V4L2_STD_NTSC_443, "NTSC_433"},
    {V4L2_STD_PAL_B, "PAL_B"},        {V4L2_STD_PAL_D, "PAL_D"},        {V4L2_STD_PAL_H, "PAL_H"},
    {V4L2_STD_PAL_I, "PAL_I"},        {V4L2_STD_PAL_M, "PAL_M"},        {V4L2_STD_PAL_N, "PAL_N"},
    {V4L2_STD_PAL_60, "PAL_60"},      {V4L2_STD_SECAM_B, "SECAM_B"},    {V4L2_STD_SECAM_D, "SECAM_D"},
    {V4L2_STD_SECAM_G, "SECAM_G"},    {V4L2_STD_SECAM_H, "SECAM_H"},    {V4L2_STD_SECAM_K, "SECAM_K"},
    {V4L2_STD_SECAM_K1, "SECAM_K1"},  {V4L2_STD_SECAM_L, "SECAM_L"},    {V4L2_STD_SECAM_LC, "SECAM_L1"},
    {V4L2_STD_PAL_Nc, "PAL_N_COMBO"},
};

struct SideRange {
    int Min = 0;
    int Max = 0;
    int Step = 0;
};

SideRange RangeOf(const GstStructure* format, const char* side) {
    const GValue* value = gst_structure_get_value(format, side);
    // Not GST_VALUE_HOLDS_INT_RANGE, which reads a variable of the library that is loaded only when first called.
    if (value && G_VALUE_HOLDS(value, gst_int_range_get_type())) {
        return {gst_value_get_int_range_min(value), gst_value_get_int_range_max(value),
                gst_value_get_int_range_step(value)};
    }
    const int fixed = value && G_VALUE_HOLDS_INT(value) ? g_value_get_int(value) : 0;
    return {fixed, fixed, 0};
}

std::uint32_t DataRateOf(const GstCaps* caps) {
    GstVideoInfo info;
    if (!gst_caps_is_fixed(caps) || !gst_video_info_from_caps(&info, caps) || info.fps_d == 0) return 0;
    return std::min<double>(8.0 * info.size * info.fps_n / info.fps_d, std::numeric_limits<std::uint32_t>::max());
}

// GStreamer has no interface for these, so the driver is asked through the element's own descriptor.
std::vector<v4l2_input> InputsOf(GstElement* capture) {
    int device = -1;
    if (HasProperty(capture, "device-fd")) g_object_get(capture, "device-fd", &device, nullptr);
    std::vector<v4l2_input> inputs;
    for (v4l2_input input{}; device >= 0 && ioctl(device, VIDIOC_ENUMINPUT, &input) == 0; ++input.index) {
        inputs.push_back(input);
    }
    return inputs;
}

}  // namespace

QString VideoSubtypeName(const GstStructure* format) {
    const char* layout = gst_structure_get_string(format, "format");
    const std::string_view key = layout ? layout : gst_structure_get_name(format);
    for (const auto& [known, name] : kSubtypes) {
        if (known == key) return name;
    }
    return {};
}

QString VideoStandardNames(std::uint64_t standards) {
    QStringList names;
    for (const auto& [flag, name] : kStandards) {
        if (standards & flag) names << name;
    }
    return names.join(' ');
}

CaptureAbilities AbilitiesOf(GstElement* capture) {
    const Ref<GstPad> pad = PadOf(capture, "src");
    if (!pad) return {};
    CaptureAbilities abilities;
    v4l2_std_id standards = 0;
    for (const v4l2_input& input : InputsOf(capture)) {
        abilities.VideoInputs << QString::fromUtf8(reinterpret_cast<const char*>(input.name));
        standards |= input.std;
    }

    const CapsRef offered(gst_caps_normalize(gst_pad_query_caps(pad.get(), nullptr)));
    for (guint index = 0; index < gst_caps_get_size(offered.get()); ++index) {
        const CapsRef caps(gst_caps_copy_nth(offered.get(), index));
        const GstStructure* format = gst_caps_get_structure(caps.get(), 0);
        const SideRange width = RangeOf(format, "width");
        const SideRange height = RangeOf(format, "height");
        abilities.VideoFormats.push_back({VideoSubtypeName(format), DataRateOf(caps.get()),
                                          VideoStandardNames(standards), width.Min, height.Min, width.Max, height.Max,
                                          width.Step, height.Step});
    }
    return abilities;
}

}  // namespace qm::video
