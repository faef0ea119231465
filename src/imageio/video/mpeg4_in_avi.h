// Keeps the frames of an MPEG-4 stream in an AVI file on their right times.
#pragma once

#include "imageio/video/frame_gate.h"

namespace qm::video {

// AVI times its frames in the order they are stored, and a decoder counts on from the first. But a key frame is stored
// ahead of the B frames that are shown before it. So its own time is hidden from the decoder, and after a seek, which
// loses those B frames, the gate is told by how much every frame is early.
void KeepFrameOrder(GstPad* stream, FrameGate& gate);

}  // namespace qm::video
