// Starting GStreamer, and owning its objects.
#pragma once

#include <gst/gst.h>

#include <memory>

#include "platform/scoped.h"

namespace qm::video {

template <typename T>
using Ref = CHandle<T, gst_object_unref>;

template <typename T>
struct MiniObjectReleaser {
    void operator()(T* object) const { gst_mini_object_unref(GST_MINI_OBJECT_CAST(object)); }
};
using CapsRef = std::unique_ptr<GstCaps, MiniObjectReleaser<GstCaps>>;
using SampleRef = std::unique_ptr<GstSample, MiniObjectReleaser<GstSample>>;

inline constexpr auto kBuffersAndEvents = static_cast<GstPadProbeType>(
    GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM | GST_PAD_PROBE_TYPE_EVENT_FLUSH);

// Reading the list of plug-ins takes a while, so it waits for the first video.
inline bool StartGStreamer() {
    static const bool started = gst_init_check(nullptr, nullptr, nullptr);
    return started;
}

inline Ref<GstPad> PadOf(GstElement* element, const char* name) {
    return Ref<GstPad>(element ? gst_element_get_static_pad(element, name) : nullptr);
}

// `watch` may change every buffer that passes the pad (Take), and sees every event (See). The pad owns it.
template <typename Watch>
void WatchStream(GstPad* pad, std::unique_ptr<Watch> watch) {
    const auto probe = [](GstPad*, GstPadProbeInfo* info, gpointer state) -> GstPadProbeReturn {
        auto& watch = *static_cast<Watch*>(state);
        if (info->type & GST_PAD_PROBE_TYPE_BUFFER) {
            info->data = gst_buffer_make_writable(gst_pad_probe_info_get_buffer(info));
            watch.Take(gst_pad_probe_info_get_buffer(info));
        } else {
            watch.See(gst_pad_probe_info_get_event(info));
        }
        return GST_PAD_PROBE_OK;
    };
    const auto discard = [](gpointer state) { const std::unique_ptr<Watch> owned(static_cast<Watch*>(state)); };
    gst_pad_add_probe(pad, kBuffersAndEvents, probe, watch.release(), discard);
}

inline bool HasProperty(GstElement* element, const char* name) {
    return g_object_class_find_property(G_OBJECT_GET_CLASS(element), name) != nullptr;
}

}  // namespace qm::video
