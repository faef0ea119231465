#include "platform/sound/sound.h"

#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "platform/scoped.h"

namespace qm {
namespace {

using namespace std::chrono_literals;

template <typename T>
using Object = CHandle<T, gst_object_unref>;

// What a sound device may take beyond the length of the sound before we give it up.
constexpr auto kDevicePatience = 10s;
constexpr std::size_t kByteRateOffset = 28;

bool IsWave(ByteView data) {
    return data.size() >= kByteRateOffset + 4 && StartsWith(data, "RIFF") && StartsWith(data.subspan(8), "WAVE");
}

std::chrono::seconds LongestPlayingTime(ByteView wave) {
    constexpr std::uint32_t kLowestByteRate = 1000;
    const auto byteRate = std::max(Load<std::uint32_t>(&wave[kByteRateOffset]), kLowestByteRate);
    return std::chrono::seconds(wave.size() / byteRate) + kDevicePatience;
}

bool WaitForEnd(GstElement* pipeline, std::chrono::seconds limit, const std::stop_token& stop) {
    const Object<GstBus> bus(gst_element_get_bus(pipeline));
    const std::stop_callback wake(
        stop, [&] { gst_bus_post(bus.get(), gst_message_new_application(nullptr, gst_structure_new_empty("stop"))); });
    const auto endings = static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR | GST_MESSAGE_APPLICATION);
    const CHandle<GstMessage, gst_message_unref> message(
        gst_bus_timed_pop_filtered(bus.get(), std::chrono::nanoseconds(limit).count(), endings));
    return message && GST_MESSAGE_TYPE(message.get()) == GST_MESSAGE_EOS;
}

bool PlayOnce(ByteView wave, const std::stop_token& stop) {
    if (gst_init_check(nullptr, nullptr, nullptr) == 0) return false;
    const Object<GstElement> pipeline(
        gst_parse_launch_full("appsrc name=source ! wavparse ! audioconvert ! audioresample ! autoaudiosink", nullptr,
                              GST_PARSE_FLAG_FATAL_ERRORS, nullptr));
    if (!pipeline) return false;
    const ScopeExit shutDown([&] { gst_element_set_state(pipeline.get(), GST_STATE_NULL); });
    if (gst_element_set_state(pipeline.get(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) return false;

    const Object<GstElement> source(gst_bin_get_by_name(GST_BIN(pipeline.get()), "source"));
    auto* feeder = reinterpret_cast<GstAppSrc*>(source.get());
    gst_app_src_push_buffer(feeder, gst_buffer_new_memdup(wave.data(), wave.size()));
    gst_app_src_end_of_stream(feeder);
    return WaitForEnd(pipeline.get(), LongestPlayingTime(wave), stop);
}

// Each sound's thread waits for its predecessor, so the caller never does.
void ReplaceBackgroundSound(std::function<void(std::stop_token)> play) {
    static std::mutex mutex;
    static std::jthread current;
    const std::scoped_lock lock(mutex);
    current.request_stop();
    if (!play) return;
    current =
        std::jthread([previous = std::move(current), play = std::move(play)](const std::stop_token& stop) mutable {
            if (previous.joinable()) previous.join();
            if (!stop.stop_requested()) play(stop);
        });
}

}  // namespace

bool PlaySound(Bytes wave, SoundOptions options) {
    if (!IsWave(wave) || (options.Loop && !options.Async)) return false;
    if (!options.Async) {
        StopSound();
        return PlayOnce(wave, {});
    }
    ReplaceBackgroundSound([wave = std::move(wave), loop = options.Loop](const std::stop_token& stop) {
        while (PlayOnce(wave, stop) && loop) continue;
    });
    return true;
}

void StopSound() {
    ReplaceBackgroundSound(nullptr);
}

}  // namespace qm
