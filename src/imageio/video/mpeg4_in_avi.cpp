#include "imageio/video/mpeg4_in_avi.h"

#include <array>
#include <atomic>

namespace qm::video {
namespace {

// ISO/IEC 14496-2, 6.3.5: the coding type is the two bits after the start code.
bool IsBFrame(GstBuffer* buffer) {
    constexpr std::array<std::uint8_t, 4> kStartCode{0, 0, 1, 0xB6};
    std::uint8_t header = 0;
    return gst_buffer_memcmp(buffer, 0, kStartCode.data(), kStartCode.size()) == 0 &&
           gst_buffer_extract(buffer, kStartCode.size(), &header, 1) == 1 && header >> 6 == 2;
}

using ReferenceCount = std::atomic<int>;  // frames that others are predicted from, since the last seek

GstPadProbeReturn Probe(GstPad*, GstPadProbeInfo* info, gpointer count) {
    auto& references = *static_cast<ReferenceCount*>(count);
    if (!(info->type & GST_PAD_PROBE_TYPE_BUFFER)) {
        references = 0;
        return GST_PAD_PROBE_OK;
    }
    GstBuffer* buffer = gst_buffer_make_writable(gst_pad_probe_info_get_buffer(info));
    info->data = buffer;
    if (GST_BUFFER_DTS_IS_VALID(buffer)) GST_BUFFER_PTS(buffer) = GST_CLOCK_TIME_NONE;
    if (references >= 2) return GST_PAD_PROBE_OK;
    if (IsBFrame(buffer)) return GST_PAD_PROBE_DROP;
    ++references;
    return GST_PAD_PROBE_OK;
}

}  // namespace

void KeepFrameOrder(GstPad* stream) {
    constexpr auto kWatched = static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_FLUSH);
    gst_pad_add_probe(stream, kWatched, Probe, std::make_unique<ReferenceCount>().release(), [](gpointer count) {
        std::default_delete<ReferenceCount>()(static_cast<ReferenceCount*>(count));
    });
}

}  // namespace qm::video
