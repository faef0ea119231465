// Reading pixels from the X server: those of the screen and those of the cursor.
#pragma once

#include <array>
#include <memory>
#include <mutex>

#include "platform/desktop/desktop.h"
#include "platform/desktop/x11/connection.h"

namespace qm::x11 {

class ScreenReader {
public:
    // The connection must outlive the pictures.
    explicit ScreenReader(const Connection& x) : x_(x) {}

    // The area must lie on the screen. Format_RGB32, or null on failure. For any thread.
    QImage Read(const QRect& area);

private:
    struct Segment;

    QImage ReadShared(const QRect& area, QImage::Format format);
    std::shared_ptr<Segment> FreeSegment(std::size_t size);

    const Connection& x_;
    std::mutex mutex_;
    // Touching fresh memory takes many times as long as the grab, so it is used again once its picture is gone.
    // There are two because a grab is often compared with the one before it.
    std::array<std::shared_ptr<Segment>, 2> kept_;
};

CursorImage ReadCursor(const Connection& x);

}  // namespace qm::x11
