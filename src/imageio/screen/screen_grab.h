// Copying what the display shows into a bitmap.
#pragma once

#include <QImage>
#include <cstdint>

namespace qm {

class TIEBitmap;

enum TIECaptureSource : std::uint8_t { iecsScreen, iecsForegroundWindow, iecsForegroundWindowClient };

// Any other cursor value draws the standard arrow.
inline constexpr int kNoCaptureCursor = -1;

// What the screen shows there, covering windows included, clipped to the screen; null when there is nothing to grab.
QImage GrabScreen(TIECaptureSource source, int cursor);

// The bitmap becomes ie24RGB in the image's size. Throws EOutOfMemory.
void AssignScreenImage(TIEBitmap& bitmap, const QImage& image);

}  // namespace qm
