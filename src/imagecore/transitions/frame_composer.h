// Composes the frames of one transition, with no window and no clock.
#pragma once

#include <functional>

#include "imagecore/transitions/transition_type.h"
#include "platform/graphics/platform_bitmap.h"
#include "platform/rect.h"

namespace qm {

class TIEBitmap;

struct PanZoom {
    const TIEBitmap* Source = nullptr;
    TRect From;  // the parts of the source shown at the first step and at the last
    TRect To;
};

// Most kinds add to the previous frame, so a run begins with step 0 and its steps never decrease.
class FrameComposer {
public:
    FrameComposer() = default;
    // Both pictures are 24 bits deep and of one size.
    FrameComposer(TBitmap start, TBitmap end);

    TBitmap StartBitmap{1, 1};
    TBitmap EndBitmap{1, 1};
    TBitmap FrameBitmap{1, 1};

    // Any kind but iettNone and iettPanZoom. The fades go through `background`.
    void Paint(TIETransitionType kind, int step, TColor background);
    // Where the source cannot fill the frame, `drawBackground` is called first.
    void PaintPanZoom(const PanZoom& panZoom, int step, const std::function<void(TCanvas&)>& drawBackground);

private:
    void PaintFromEffectTable(TIETransitionType kind, int step);
    void PaintRandomPoints(int step);
    void PaintRandomBoxes(int step);
    int TakeRandomCount(int places, int step);

    int randomCount_ = 0;  // the points in each row, or the boxes, placed so far
};

}  // namespace qm
