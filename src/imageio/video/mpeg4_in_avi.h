// Keeps the frames of an MPEG-4 stream in an AVI file on their right times.
#pragma once

#include "imageio/video/gst_objects.h"

namespace qm::video {

// AVI numbers frames in the order they are stored, and a decoder hands those times out in the order they are shown.
// Two things would shift them all: a key frame's claim to be shown at its own time, and the B frames behind it that
// cannot be decoded after a seek. Both are taken away on the way to the decoder. The first frame after a seek may still
// be too early.
void KeepFrameOrder(GstPad* stream);

}  // namespace qm::video
