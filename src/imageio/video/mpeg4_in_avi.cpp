#include "imageio/video/mpeg4_in_avi.h"

#include <array>

namespace qm::video {
namespace {

// ISO/IEC 14496-2, 6.3.5: the coding type is the two bits after the start code.
bool IsBFrame(GstBuffer* buffer) {
    constexpr std::array<std::uint8_t, 4> kStartCode{0, 0, 1, 0xB6};
    std::uint8_t header = 0;
    return gst_buffer_memcmp(buffer, 0, kStartCode.data(), kStartCode.size()) == 0 &&
           gst_buffer_extract(buffer, kStartCode.size(), &header, 1) == 1 && header >> 6 == 2;
}

struct OrderWatch {
    FrameGate& Gate;
    int References = 0;  // frames that others are predicted from, since the last seek
    Nanoseconds Lost = 0;

    void Take(GstBuffer* buffer) {
        if (GST_BUFFER_DTS_IS_VALID(buffer)) GST_BUFFER_PTS(buffer) = GST_CLOCK_TIME_NONE;
        if (References > 1) return;
        if (!IsBFrame(buffer)) {
            ++References;
        } else if (References == 1 && GST_BUFFER_DURATION(buffer) < GstClockTime(kLatestTime - Lost)) {
            Lost += GST_BUFFER_DURATION(buffer);
        }
        Gate.SetTimeCorrection(Lost);
    }
};

GstPadProbeReturn Probe(GstPad*, GstPadProbeInfo* info, gpointer state) {
    auto& watch = *static_cast<OrderWatch*>(state);
    if (info->type & GST_PAD_PROBE_TYPE_BUFFER) {
        info->data = gst_buffer_make_writable(gst_pad_probe_info_get_buffer(info));
        watch.Take(gst_pad_probe_info_get_buffer(info));
    } else if (GST_EVENT_TYPE(gst_pad_probe_info_get_event(info)) == GST_EVENT_FLUSH_STOP) {
        watch.References = 0;
        watch.Lost = 0;
    }
    return GST_PAD_PROBE_OK;
}

}  // namespace

void KeepFrameOrder(GstPad* stream, FrameGate& gate) {
    const auto discard = [](gpointer state) {
        const std::unique_ptr<OrderWatch> owned(static_cast<OrderWatch*>(state));
    };
    gst_pad_add_probe(stream, kBuffersAndEvents, Probe, std::make_unique<OrderWatch>(gate).release(), discard);
}

}  // namespace qm::video
