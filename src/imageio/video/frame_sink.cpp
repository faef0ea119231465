#include "imageio/video/frame_sink.h"

#include <gst/app/gstappsink.h>
#include <gst/video/video.h>

namespace qm::video {

void FrameSink::Serve(GstElement* appSink, std::function<void()> onFrame) {
    onFrame_ = std::move(onFrame);
    const CapsRef caps(gst_caps_from_string("video/x-raw,format=BGR"));
    gst_app_sink_set_caps(GST_APP_SINK(appSink), caps.get());

    GstAppSinkCallbacks callbacks{};
    callbacks.new_preroll = [](GstAppSink* sink, gpointer self) {
        return static_cast<FrameSink*>(self)->Receive(gst_app_sink_pull_preroll(sink));
    };
    callbacks.new_sample = [](GstAppSink* sink, gpointer self) {
        return static_cast<FrameSink*>(self)->Receive(gst_app_sink_pull_sample(sink));
    };
    gst_app_sink_set_callbacks(GST_APP_SINK(appSink), &callbacks, this, nullptr);
}

GstFlowReturn FrameSink::Receive(GstSample* sample) {
    if (!sample) return GST_FLOW_OK;  // flushed meanwhile
    Keep(SampleRef(sample));
    onFrame_();
    return GST_FLOW_OK;
}

void FrameSink::Keep(SampleRef sample) {
    const std::scoped_lock lock(mutex_);
    sample_ = std::move(sample);
}

QImage FrameSink::GetFrame() const {
    const std::scoped_lock lock(mutex_);
    GstVideoInfo info;
    if (!sample_ || !gst_video_info_from_caps(&info, gst_sample_get_caps(sample_.get()))) return {};
    auto frame = std::make_unique<GstVideoFrame>();
    if (!gst_video_frame_map(frame.get(), &info, gst_sample_get_buffer(sample_.get()), GST_MAP_READ)) return {};

    const auto unmap = [](void* mapped) {
        const std::unique_ptr<GstVideoFrame> owned(static_cast<GstVideoFrame*>(mapped));
        gst_video_frame_unmap(owned.get());
    };
    const auto* pixels = static_cast<const uchar*>(GST_VIDEO_FRAME_PLANE_DATA(frame.get(), 0));
    const int stride = GST_VIDEO_FRAME_PLANE_STRIDE(frame.get(), 0);
    return {pixels, info.width, info.height, stride, QImage::Format_BGR888, unmap, frame.release()};
}

}  // namespace qm::video
