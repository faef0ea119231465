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

    void See(GstEvent* event) {
        if (GST_EVENT_TYPE(event) != GST_EVENT_FLUSH_STOP) return;
        References = 0;
        Lost = 0;
    }
};

}  // namespace

void KeepFrameOrder(GstPad* stream, FrameGate& gate) {
    WatchStream(stream, std::make_unique<OrderWatch>(gate));
}

}  // namespace qm::video
