// What a media graph needs of the view that shows or receives its frames.
#pragma once

#include <cstdint>
#include <memory>

namespace qm {

class TIEDirectShow;

enum class VideoMessage : std::uint8_t {
    NewFrame,    // the sample grabber has one
    GraphEvent,  // the stream has ended or failed
    Repaint,     // the video shown has changed
};

class VideoWindow {
public:
    // Called on any thread. The message is to be handled on the window's, if the sender still lives then.
    virtual void PostVideoMessage(VideoMessage message, std::weak_ptr<TIEDirectShow> sender) = 0;

protected:
    ~VideoWindow() = default;
};

}  // namespace qm
