// Starting GStreamer, and owning its objects.
#pragma once

#include <gst/gst.h>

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

inline bool HasProperty(GstElement* element, const char* name) {
    return g_object_class_find_property(G_OBJECT_GET_CLASS(element), name) != nullptr;
}

}  // namespace qm::video
