// The end of the video path, which keeps the latest frame.
#pragma once

#include <QImage>
#include <functional>
#include <mutex>

#include "imageio/video/gst_objects.h"

namespace qm::video {

class FrameSink {
public:
    // `onFrame` runs on the streaming thread. This object must outlive the flow of data into the appsink.
    void Serve(GstElement* appSink, std::function<void()> onFrame);

    // Null until a frame has arrived. The picture is blue, green, red, and shares the frame's memory.
    QImage GetFrame() const;
    void Forget() { Keep(nullptr); }

private:
    void Keep(SampleRef sample);
    GstFlowReturn Receive(GstSample* sample);

    std::function<void()> onFrame_;
    mutable std::mutex mutex_;
    SampleRef sample_;
};

}  // namespace qm::video
