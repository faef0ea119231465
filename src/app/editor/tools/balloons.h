// Speech balloons: memo objects under whose text the editor paints a body and a tail.
#pragma once

#include <cstdint>

#include "platform/rect.h"

namespace qm {

class ObjectProperties;
class TCanvas;
struct TIEVObjRecord;

// Projects store it as the first of the object's four bytes of user data.
enum TBalloonKind : std::uint8_t {
    bkTailBottomLeft = 1,
    bkTailBottomRight,
    bkTailTopLeft,
    bkTailTopRight,
    bkRectangle,  // the memo draws its own frame
    bkRound,
    bkTransparent,
};

// The text of a new balloon.
inline constexpr char kBalloonPrompt[] = "Type your message here";

// Turns a new memo into a balloon, with its text kept clear of the tail.
void MakeBalloon(ObjectProperties& objects, int hobj, TBalloonKind kind);

// For the vector view's before-draw event. Draws nothing for any other object. The corners may come in any order.
void DrawBalloon(const TIEVObjRecord& object, TCanvas& canvas, const TRect& corners);

}  // namespace qm
