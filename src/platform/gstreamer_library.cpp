// GStreamer, loaded at its first use: its three libraries bring a dozen others along, which took every start of the
// program some 3 ms, while only videos, video capture and the shutter sound need them.
#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include "platform/loaded_library.h"

namespace {

void* Core() {
    static void* const library = qm::OpenLibrary("libgstreamer-1.0.so.0");
    return library;
}

void* App() {
    static void* const library = qm::OpenLibrary("libgstapp-1.0.so.0");
    return library;
}

void* Video() {
    static void* const library = qm::OpenLibrary("libgstvideo-1.0.so.0");
    return library;
}

}  // namespace

// The program's first call, which answers false without the library.
extern "C" gboolean gst_init_check(int* argc, char** argv[], GError** error) {
    if (Core() == nullptr) return FALSE;
    static decltype(&::gst_init_check) const real =
        qm::FindFunction<decltype(::gst_init_check)>(Core(), "gst_init_check");
    return real(argc, argv, error);
}

// clang-format off
QM_STAND_IN(Core(), gboolean, gst_bin_add, (GstBin* bin, GstElement* element), (bin, element))
QM_STAND_IN(Core(), GstElement*, gst_bin_get_by_name, (GstBin* bin, const gchar* name), (bin, name))
QM_STAND_IN(Core(), GType, gst_bin_get_type, (), ())
QM_STAND_IN(Core(), gsize, gst_buffer_extract, (GstBuffer* buffer, gsize offset, gpointer dest, gsize size),
            (buffer, offset, dest, size))
QM_STAND_IN(Core(), gint, gst_buffer_memcmp, (GstBuffer* buffer, gsize offset, gconstpointer mem, gsize size),
            (buffer, offset, mem, size))
QM_STAND_IN(Core(), GstBuffer*, gst_buffer_new_memdup, (gconstpointer data, gsize size), (data, size))
QM_STAND_IN(Core(), gboolean, gst_bus_post, (GstBus* bus, GstMessage* message), (bus, message))
QM_STAND_IN(Core(), void, gst_bus_set_sync_handler,
            (GstBus* bus, GstBusSyncHandler func, gpointer user_data, GDestroyNotify notify),
            (bus, func, user_data, notify))
QM_STAND_IN(Core(), GstMessage*, gst_bus_timed_pop_filtered, (GstBus* bus, GstClockTime timeout, GstMessageType types),
            (bus, timeout, types))
QM_STAND_IN(Core(), GstCaps*, gst_caps_copy_nth, (const GstCaps* caps, guint nth), (caps, nth))
QM_STAND_IN(Core(), GstCaps*, gst_caps_fixate, (GstCaps* caps), (caps))
QM_STAND_IN(Core(), GstCaps*, gst_caps_from_string, (const gchar* string), (string))
QM_STAND_IN(Core(), guint, gst_caps_get_size, (const GstCaps* caps), (caps))
QM_STAND_IN(Core(), GstStructure*, gst_caps_get_structure, (const GstCaps* caps, guint index), (caps, index))
QM_STAND_IN(Core(), gboolean, gst_caps_is_fixed, (const GstCaps* caps), (caps))
QM_STAND_IN(Core(), gboolean, gst_caps_is_subset, (const GstCaps* subset, const GstCaps* superset), (subset, superset))
QM_STAND_IN(Core(), GstCaps*, gst_caps_normalize, (GstCaps* caps), (caps))
QM_STAND_IN(Core(), GObject*, gst_child_proxy_get_child_by_index, (GstChildProxy* parent, guint index), (parent, index))
QM_STAND_IN(Core(), GType, gst_child_proxy_get_type, (), ())
QM_STAND_IN(Core(), GstElementFactory*, gst_element_factory_find, (const gchar* name), (name))
QM_STAND_IN(Core(), const gchar*, gst_element_factory_get_metadata, (GstElementFactory* factory, const gchar* key),
            (factory, key))
QM_STAND_IN(Core(), GType, gst_element_factory_get_type, (), ())
QM_STAND_IN(Core(), GstElement*, gst_element_factory_make, (const gchar* factoryname, const gchar* name),
            (factoryname, name))
QM_STAND_IN(Core(), GstBus*, gst_element_get_bus, (GstElement* element), (element))
QM_STAND_IN(Core(), GstElementFactory*, gst_element_get_factory, (GstElement* element), (element))
QM_STAND_IN(Core(), GstStateChangeReturn, gst_element_get_state,
            (GstElement* element, GstState* state, GstState* pending, GstClockTime timeout),
            (element, state, pending, timeout))
QM_STAND_IN(Core(), GstPad*, gst_element_get_static_pad, (GstElement* element, const gchar* name), (element, name))
QM_STAND_IN(Core(), GType, gst_element_get_type, (), ())
QM_STAND_IN(Core(), gboolean, gst_element_link, (GstElement* src, GstElement* dest), (src, dest))
QM_STAND_IN(Core(), GstClock*, gst_element_provide_clock, (GstElement* element), (element))
QM_STAND_IN(Core(), gboolean, gst_element_query_duration, (GstElement* element, GstFormat format, gint64* duration),
            (element, format, duration))
QM_STAND_IN(Core(), gboolean, gst_element_query_position, (GstElement* element, GstFormat format, gint64* cur),
            (element, format, cur))
QM_STAND_IN(Core(), gboolean, gst_element_seek_simple,
            (GstElement* element, GstFormat format, GstSeekFlags seek_flags, gint64 seek_pos),
            (element, format, seek_flags, seek_pos))
QM_STAND_IN(Core(), gboolean, gst_element_send_event, (GstElement* element, GstEvent* event), (element, event))
QM_STAND_IN(Core(), GstStateChangeReturn, gst_element_set_state, (GstElement* element, GstState state),
            (element, state))
QM_STAND_IN(Core(), gboolean, gst_element_sync_state_with_parent, (GstElement* element), (element))
QM_STAND_IN(Core(), void, gst_event_copy_segment, (GstEvent* event, GstSegment* segment), (event, segment))
QM_STAND_IN(Core(), GstEvent*, gst_event_new_eos, (), ())
QM_STAND_IN(Core(), void, gst_event_parse_caps, (GstEvent* event, GstCaps** caps), (event, caps))
QM_STAND_IN(Core(), GstEvent*, gst_event_new_caps, (GstCaps* caps), (caps))
QM_STAND_IN(Core(), void, gst_event_parse_segment, (GstEvent* event, const GstSegment** segment), (event, segment))
QM_STAND_IN(Core(), GstEvent*, gst_event_new_step,
            (GstFormat format, guint64 amount, gdouble rate, gboolean flush, gboolean intermediate),
            (format, amount, rate, flush, intermediate))
QM_STAND_IN(Core(), GstPad*, gst_ghost_pad_get_target, (GstGhostPad* gpad), (gpad))
QM_STAND_IN(Core(), GType, gst_ghost_pad_get_type, (), ())
QM_STAND_IN(Core(), GType, gst_int_range_get_type, (), ())
QM_STAND_IN(Core(), GstMessage*, gst_message_new_application, (GstObject* src, GstStructure* structure),
            (src, structure))
QM_STAND_IN(Core(), GstMiniObject*, gst_mini_object_make_writable, (GstMiniObject* mini_object), (mini_object))
QM_STAND_IN(Core(), void, gst_mini_object_unref, (GstMiniObject* mini_object), (mini_object))
QM_STAND_IN(Core(), gpointer, gst_object_ref_sink, (gpointer object), (object))
QM_STAND_IN(Core(), void, gst_object_unref, (gpointer object), (object))
QM_STAND_IN(Core(), gulong, gst_pad_add_probe,
            (GstPad* pad, GstPadProbeType mask, GstPadProbeCallback callback, gpointer user_data,
             GDestroyNotify destroy_data),
            (pad, mask, callback, user_data, destroy_data))
QM_STAND_IN(Core(), GstCaps*, gst_pad_get_current_caps, (GstPad* pad), (pad))
QM_STAND_IN(Core(), GstElement*, gst_pad_get_parent_element, (GstPad* pad), (pad))
QM_STAND_IN(Core(), GstPadLinkReturn, gst_pad_link, (GstPad* srcpad, GstPad* sinkpad), (srcpad, sinkpad))
QM_STAND_IN(Core(), GstCaps*, gst_pad_peer_query_caps, (GstPad* pad, GstCaps* filter), (pad, filter))
QM_STAND_IN(Core(), GstBuffer*, gst_pad_probe_info_get_buffer, (GstPadProbeInfo* info), (info))
QM_STAND_IN(Core(), GstEvent*, gst_pad_probe_info_get_event, (GstPadProbeInfo* info), (info))
QM_STAND_IN(Core(), GstCaps*, gst_pad_query_caps, (GstPad* pad, GstCaps* filter), (pad, filter))
QM_STAND_IN(Core(), GstElement*, gst_parse_launch_full,
            (const gchar* pipeline_description, GstParseContext* context, GstParseFlags flags, GError** error),
            (pipeline_description, context, flags, error))
QM_STAND_IN(Core(), GType, gst_pipeline_get_type, (), ())
QM_STAND_IN(Core(), GstElement*, gst_pipeline_new, (const gchar* name), (name))
QM_STAND_IN(Core(), void, gst_pipeline_use_clock, (GstPipeline* pipeline, GstClock* clock), (pipeline, clock))
QM_STAND_IN(Core(), GstBuffer*, gst_sample_get_buffer, (GstSample* sample), (sample))
QM_STAND_IN(Core(), GstCaps*, gst_sample_get_caps, (GstSample* sample), (sample))
QM_STAND_IN(Core(), guint64, gst_segment_to_stream_time,
            (const GstSegment* segment, GstFormat format, guint64 position),
            (segment, format, position))
QM_STAND_IN(Core(), gboolean, gst_structure_get_fraction,
            (const GstStructure* structure, const gchar* fieldname, gint* value_numerator, gint* value_denominator),
            (structure, fieldname, value_numerator, value_denominator))
QM_STAND_IN(Core(), gboolean, gst_structure_get_int,
            (const GstStructure* structure, const gchar* fieldname, gint* value),
            (structure, fieldname, value))
QM_STAND_IN(Core(), const gchar*, gst_structure_get_name, (const GstStructure* structure), (structure))
QM_STAND_IN(Core(), const gchar*, gst_structure_get_string, (const GstStructure* structure, const gchar* fieldname),
            (structure, fieldname))
QM_STAND_IN(Core(), const GValue*, gst_structure_get_value, (const GstStructure* structure, const gchar* fieldname),
            (structure, fieldname))
QM_STAND_IN(Core(), void, gst_structure_set_value, (GstStructure* structure, const gchar* field, const GValue* value),
            (structure, field, value))
QM_STAND_IN(Core(), GstStructure*, gst_structure_new_empty, (const gchar* name), (name))
QM_STAND_IN(Core(), GstClock*, gst_system_clock_obtain, (), ())
QM_STAND_IN(Core(), void, gst_util_set_object_arg, (GObject* object, const gchar* name, const gchar* value),
            (object, name, value))
QM_STAND_IN(Core(), gint, gst_value_get_int_range_max, (const GValue* value), (value))
QM_STAND_IN(Core(), gint, gst_value_get_int_range_min, (const GValue* value), (value))
QM_STAND_IN(Core(), gint, gst_value_get_int_range_step, (const GValue* value), (value))

QM_STAND_IN(App(), GType, gst_app_sink_get_type, (), ())
QM_STAND_IN(App(), GstSample*, gst_app_sink_pull_preroll, (GstAppSink* appsink), (appsink))
QM_STAND_IN(App(), GstSample*, gst_app_sink_pull_sample, (GstAppSink* appsink), (appsink))
QM_STAND_IN(App(), void, gst_app_sink_set_callbacks,
            (GstAppSink* appsink, GstAppSinkCallbacks* callbacks, gpointer user_data, GDestroyNotify notify),
            (appsink, callbacks, user_data, notify))
QM_STAND_IN(App(), void, gst_app_sink_set_caps, (GstAppSink* appsink, const GstCaps* caps), (appsink, caps))
QM_STAND_IN(App(), GstFlowReturn, gst_app_src_end_of_stream, (GstAppSrc* appsrc), (appsrc))
QM_STAND_IN(App(), GstFlowReturn, gst_app_src_push_buffer, (GstAppSrc* appsrc, GstBuffer* buffer), (appsrc, buffer))

QM_STAND_IN(Video(), GstVideoMeta*, gst_buffer_get_video_meta, (GstBuffer* buffer), (buffer))
QM_STAND_IN(Video(), gboolean, gst_video_colorimetry_from_string, (GstVideoColorimetry* cinfo, const gchar* color),
            (cinfo, color))
QM_STAND_IN(Video(), gboolean, gst_video_frame_map,
            (GstVideoFrame* frame, const GstVideoInfo* info, GstBuffer* buffer, GstMapFlags flags),
            (frame, info, buffer, flags))
QM_STAND_IN(Video(), void, gst_video_frame_unmap, (GstVideoFrame* frame), (frame))
QM_STAND_IN(Video(), gboolean, gst_video_info_from_caps, (GstVideoInfo* info, const GstCaps* caps), (info, caps))
// clang-format on
