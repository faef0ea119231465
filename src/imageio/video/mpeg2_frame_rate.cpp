#include "imageio/video/mpeg2_frame_rate.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <utility>

namespace qm::video {
namespace {

struct Rate {
    std::int64_t Frames = 0;
    std::int64_t Seconds = 1;

    Nanoseconds FrameDuration() const { return Frames > 0 ? GST_SECOND * Seconds / Frames : 0; }
};

// ISO/IEC 13818-2 6.3.3, table 6-4.
constexpr std::array<Rate, 9> kFrameRates{
    {{0, 1}, {24000, 1001}, {24, 1}, {25, 1}, {30000, 1001}, {30, 1}, {50, 1}, {60000, 1001}, {60, 1}}};

// Where the start code is, and whether `count` bytes follow it.
std::optional<std::span<const std::uint8_t>> After(std::span<const std::uint8_t> data, std::uint8_t code,
                                                   std::size_t count) {
    for (std::size_t at = 0; at + 4 + count <= data.size(); ++at) {
        if (data[at] == 0 && data[at + 1] == 0 && data[at + 2] == 1 && data[at + 3] == code) {
            return data.subspan(at + 4, count);
        }
    }
    return std::nullopt;
}

// The sequence header (6.2.2.1) and its extension (6.2.2.3) open a key frame; a rate that needs no divisor is left be.
std::optional<Rate> ExtendedRate(GstBuffer* buffer) {
    constexpr std::uint8_t kSequenceHeader = 0xB3;
    constexpr std::uint8_t kExtension = 0xB5;
    constexpr std::uint8_t kSequenceExtension = 1;
    std::array<std::uint8_t, 512> head{};  // the header with both quantiser matrices, and the extension
    const auto data = std::span(head).first(gst_buffer_extract(buffer, 0, head.data(), head.size()));
    const auto header = After(data, kSequenceHeader, 4);
    const auto extension = After(data, kExtension, 6);
    if (!header || !extension || (*extension)[0] >> 4 != kSequenceExtension) return std::nullopt;
    const int code = (*header)[3] & 0x0F;
    const int multiplier = ((*extension)[5] >> 5 & 0x03) + 1;
    const int divisor = ((*extension)[5] & 0x1F) + 1;
    if (code == 0 || code >= int(kFrameRates.size()) || divisor == 1) return std::nullopt;
    return Rate{kFrameRates[code].Frames * multiplier, kFrameRates[code].Seconds * divisor};
}

struct RateWatch {
    Mpeg2Times& Times;
    Nanoseconds Announced = 0;
    bool RateRead = false;  // from the first frame, which opens with the sequence header
    std::optional<std::pair<GstClockTime, GstClockTime>> First;  // its presentation and decoding times
    bool AtStart = true;                                         // the segment begins with the file

    void Take(GstBuffer* buffer) {
        RestoreFirstTimes(buffer);
        if (!RateRead) {
            if (const auto rate = ExtendedRate(buffer); rate && rate->FrameDuration() != Announced) {
                Times.FrameDuration = rate->FrameDuration();
            }
            RateRead = true;
        }
        if (GST_BUFFER_PTS_IS_VALID(buffer)) Times.Known = true;
        const Nanoseconds duration = Times.FrameDuration;
        if (duration == 0) return;
        GST_BUFFER_DURATION(buffer) = duration;
        // The parser counted the decoding time on at the wrong rate.
        if (!GST_BUFFER_PTS_IS_VALID(buffer)) GST_BUFFER_DTS(buffer) = GST_CLOCK_TIME_NONE;
    }

    // Sent back to the start of the file, the demultiplexer forgets the time of its first frame, from which the decoder
    // would count all others on.
    void RestoreFirstTimes(GstBuffer* buffer) {
        if (GST_BUFFER_OFFSET(buffer) != 0) return;
        if (!First) {
            First = {GST_BUFFER_PTS(buffer), GST_BUFFER_DTS(buffer)};
        } else if (AtStart && !GST_BUFFER_PTS_IS_VALID(buffer)) {
            GST_BUFFER_PTS(buffer) = First->first;
            GST_BUFFER_DTS(buffer) = First->second;
        }
    }

    void Announce(GstEvent* event) {
        GstCaps* caps = nullptr;
        gst_event_parse_caps(event, &caps);
        int frames = 0;
        int seconds = 1;
        if (gst_structure_get_fraction(gst_caps_get_structure(caps, 0), "framerate", &frames, &seconds)) {
            Announced = Rate{frames, seconds}.FrameDuration();
        }
    }

    void See(GstEvent* event) {
        if (GST_EVENT_TYPE(event) == GST_EVENT_CAPS) Announce(event);
        if (GST_EVENT_TYPE(event) == GST_EVENT_SEGMENT) {
            const GstSegment* segment = nullptr;
            gst_event_parse_segment(event, &segment);
            AtStart = segment->format == GST_FORMAT_TIME && segment->start == 0;
        }
        if (GST_EVENT_TYPE(event) == GST_EVENT_FLUSH_STOP) Times.Known = false;
    }
};

}  // namespace

void KeepExtendedFrameRate(GstPad* parsed, Mpeg2Times& times) {
    WatchStream(parsed, std::make_unique<RateWatch>(times));
}

}  // namespace qm::video
