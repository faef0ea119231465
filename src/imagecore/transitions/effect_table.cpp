#include "imagecore/transitions/effect_table.h"

#include <algorithm>

#include "imagecore/transitions/copy_painters.h"
#include "imagecore/transitions/reveal_shapes.h"

namespace qm {
namespace {

using namespace transitions;
using enum Corner;
using enum Edge;
using enum Flow;
using enum Spin;

using F = const TransitionFrame&;

template <auto Shape, auto... Options>
void Revealed(const TransitionFrame& frame) {
    Reveal(frame, Shape(frame, Options...));
}

// W x H is the frame and PW x PH the frame scaled by the percentage with its aspect kept; rectangles are
// (x, y, width, height) where not said otherwise. The rows that paint themselves follow their definitions group by
// group; the others are in the order of their kinds.
constexpr TEffect kEffects[] = {
    // Painted by the frame composer itself.
    {iettCrossDissolve, "Cross Fade"},
    {iettFadeOut, "Fade Out"},
    {iettFadeIn, "Fade In"},
    {iettFadeOutIn, "Fade Out then In"},
    {iettLeftRight1, "Wipe Left to Right"},
    {iettLeftRight2, "Wipe Left to Right 2"},
    {iettRightLeft1, "Wipe Right to Left"},
    {iettRightLeft2, "Wipe Right to Left 2"},
    {iettUpDown1, "Wipe Top to Bottom"},
    {iettUpDown2, "Wipe Top to Bottom 2"},
    {iettDownUp1, "Wipe Bottom to Top"},
    {iettDownUp2, "Wipe Bottom to Top 2"},
    {iettFromUpLeft, "Slide from Top Left"},
    {iettFromUpRight, "Slide from Top Right"},
    {iettFromBottomLeft, "Slide from Bottom Left"},
    {iettFromBottomRight, "Slide from Bottom Right"},
    {iettMoveLeftRight1, "Push Left to Right"},
    {iettMoveLeftRight2, "Slide Out Left to Right"},
    {iettMoveRightLeft1, "Push Right to Left"},
    {iettMoveRightLeft2, "Slide Out Right to Left"},
    {iettMoveUpDown1, "Push Top to Bottom"},
    {iettMoveUpDown2, "Slide Out Top to Bottom"},
    {iettMoveDownUp1, "Push Bottom to Top"},
    {iettMoveDownUp2, "Slide Out Bottom to Top"},
    {iettRandomPoints, "Random Points"},
    {iettRandomBoxes, "Random Boxes"},
    {iettCenter1, "Wipe Out from Center"},
    {iettCenter2, "Wipe In to Center"},
    {iettCenterZoom1, "Expand Out from Center"},
    {iettCenterZoom2, "Expand In to Center"},

    // Expand: the whole end picture stretched into a growing rectangle.
    {iettExpandFromLeft, "Expand from Left", [](F f) { Expand(f, Box(0, 0, f.PW, f.H)); }},
    {iettExpandFromRight, "Expand from Right", [](F f) { Expand(f, Box(f.W - f.PW, 0, f.PW, f.H)); }},
    {iettExpandFromTop, "Expand from Top", [](F f) { Expand(f, Box(0, 0, f.W, f.PH)); }},
    {iettExpandFromBottom, "Expand from Bottom", [](F f) { Expand(f, Box(0, f.H - f.PH, f.W, f.PH)); }},
    {iettExpandFromTopLeft, "Expand from Top Left", [](F f) { Expand(f, Box(0, 0, f.PW, f.PH)); }},
    {iettExpandFromTopRight, "Expand from Top Right", [](F f) { Expand(f, Box(f.W - f.PW, 0, f.PW, f.PH)); }},
    {iettExpandFromBottomLeft, "Expand from Bottom Left", [](F f) { Expand(f, Box(0, f.H - f.PH, f.PW, f.PH)); }},
    {iettExpandFromBottomRight, "Expand from Bottom Right",
     [](F f) { Expand(f, Box(f.W - f.PW, f.H - f.PH, f.PW, f.PH)); }},
    {iettExpandOutFromHorizon, "Expand out from Horizon", [](F f) { Expand(f, Box(0, (f.H - f.PH) / 2, f.W, f.PH)); }},
    {iettExpandOutFromVerticalCenter, "Expand out from Vertical Center",
     [](F f) { Expand(f, Box((f.W - f.PW) / 2, 0, f.PW, f.H)); }},

    // Expand in and shrink: a part of the end picture, magnified, shrinks to its true size.
    {iettExpandInFromLeft, "Expand in from Left",
     [](F f) { Stretch(f, Box(f.W - f.PW, 0, f.PW, f.H), Box(f.PW - f.W, 0, 2 * f.W - f.PW, f.H)); }},
    {iettExpandInFromRight, "Expand in from Right",
     [](F f) { Stretch(f, Box(0, 0, f.PW, f.H), Box(0, 0, 2 * f.W - f.PW, f.H)); }},
    {iettExpandInFromTop, "Expand in from Top",
     [](F f) { Stretch(f, Box(0, f.H - f.PH, f.W, f.PH), Box(0, f.PH - f.H, f.W, 2 * f.H - f.PH)); }},
    {iettExpandInFromBottom, "Expand in from Bottom",
     [](F f) { Stretch(f, Box(0, 0, f.W, f.PH), Box(0, 0, f.W, 2 * f.H - f.PH)); }},
    {iettExpandInToVerticalCenter, "Expand in to Vertical Center",
     [](F f) { Stretch(f, Box((f.W - f.PW) / 2, 0, f.PW, f.H), Box(f.PW - f.W, 0, 3 * f.W - 2 * f.PW, f.H)); }},
    {iettExpandInToHorizon, "Expand in to Horizon",
     [](F f) { Stretch(f, Box(0, (f.H - f.PH) / 2, f.W, f.PH), Box(0, f.PH - f.H, f.W, 3 * f.H - 2 * f.PH)); }},
    {iettShrinkToTopLeft, "Shrink to Top Left",
     [](F f) { Stretch(f, Box(0, 0, f.PW, f.PH), Box(0, 0, 2 * f.W - f.PW, 2 * f.H - f.PH)); }},
    {iettShrinkToTopRight, "Shrink to Top Right",
     [](F f) { Stretch(f, Box(f.W - f.PW, 0, f.PW, f.PH), Box(f.PW - f.W, 0, 2 * f.W - f.PW, 2 * f.H - f.PH)); }},
    {iettShrinkToBottomLeft, "Shrink to Bottom Left",
     [](F f) { Stretch(f, Box(0, f.H - f.PH, f.PW, f.PH), Box(0, f.PH - f.H, 2 * f.W - f.PW, 2 * f.H - f.PH)); }},
    {iettShrinkToBottomRight, "Shrink to Bottom Right",
     [](F f) {
         Stretch(f, Box(f.W - f.PW, f.H - f.PH, f.PW, f.PH),
                 Box(f.PW - f.W, f.PH - f.H, 2 * f.W - f.PW, 2 * f.H - f.PH));
     }},
    {iettShrinkToCenter, "Shrink to Center",
     [](F f) {
         Stretch(f, Box((f.W - f.PW) / 2, (f.H - f.PH) / 2, f.PW, f.PH),
                 Box(f.PW - f.W, f.PH - f.H, 3 * f.W - 2 * f.PW, 3 * f.H - 2 * f.PH));
     }},

    // Slide in: the whole end picture, unscaled, with its top-left corner at a point.
    {iettSlideInFromLeft, "Slide in from Left",
     [](F f) {
         Place(f, f.Frame(), {f.PW - f.W, 0});
     }},
    {iettSlideInFromRight, "Slide in from Right",
     [](F f) {
         Place(f, f.Frame(), {f.W - f.PW, 0});
     }},
    {iettSlideInFromTop, "Slide in from Top",
     [](F f) {
         Place(f, f.Frame(), {0, f.PH - f.H});
     }},
    {iettSlideInFromBottom, "Slide in from Bottom",
     [](F f) {
         Place(f, f.Frame(), {0, f.H - f.PH});
     }},

    // Wipe: rectangles of the end picture copied in place. A second half, SecondHalf(PW) beside PW / 2, makes the
    // halves meet when PW is odd.
    {iettWipeFromTopLeft, "Wipe from Top Left", [](F f) { Uncover(f, Box(0, 0, f.PW, f.PH)); }},
    {iettWipeFromTopRight, "Wipe from Top Right", [](F f) { Uncover(f, Box(f.W - f.PW, 0, f.PW, f.PH)); }},
    {iettWipeFromBottomLeft, "Wipe from Bottom Left", [](F f) { Uncover(f, Box(0, f.H - f.PH, f.PW, f.PH)); }},
    {iettWipeFromBottomRight, "Wipe from Bottom Right",
     [](F f) { Uncover(f, Box(f.W - f.PW, f.H - f.PH, f.PW, f.PH)); }},
    {iettWipeInFromTopAndBottom, "Wipe in from Top and Bottom",
     [](F f) {
         Uncover(f, Box(0, 0, f.W, f.PH / 2));
         Uncover(f, Box(0, f.H - SecondHalf(f.PH), f.W, SecondHalf(f.PH)));
     }},
    {iettWipeFromHorizon, "Wipe from Horizon", [](F f) { Uncover(f, Box(0, (f.H - f.PH) / 2, f.W, f.PH)); }},
    {iettWipeInFromSides, "Wipe in from Sides",
     [](F f) {
         Uncover(f, Box(0, 0, f.PW / 2, f.H));
         Uncover(f, Box(f.W - SecondHalf(f.PW), 0, SecondHalf(f.PW), f.H));
     }},
    {iettWipeOutFromVerticalCenter, "Wipe out from Vertical Center",
     [](F f) { Uncover(f, Box((f.W - f.PW) / 2, 0, f.PW, f.H)); }},
    {iettQuartersWipeInToCenter, "Quarters Wipe in to Center",
     [](F f) {
         const int pw = f.PW / 2, pw2 = SecondHalf(f.PW), ph = f.PH / 2, ph2 = SecondHalf(f.PH);
         Uncover(f, Box(0, 0, pw, ph));
         Uncover(f, Box(0, f.H - ph2, pw, ph2));
         Uncover(f, Box(f.W - pw2, f.H - ph2, pw2, ph2));
         Uncover(f, Box(f.W - pw2, 0, pw2, ph));
     }},

    // Halves and quarters of the end picture, stretched or moved into the frame from its edges.
    {iettExpandInFromSides, "Expand in from Sides",
     [](F f) {
         Stretch(f, Box(0, 0, f.W / 2, f.H), Box(0, 0, f.PW / 2, f.H));
         Stretch(f, Box(f.W / 2, 0, SecondHalf(f.W), f.H), Box(f.W - SecondHalf(f.PW), 0, SecondHalf(f.PW), f.H));
     }},
    {iettExpandInFromTopAndBottom, "Expand in from Top and Bottom",
     [](F f) {
         Stretch(f, Box(0, 0, f.W, f.H / 2), Box(0, 0, f.W, f.PH / 2));
         Stretch(f, Box(0, f.H / 2, f.W, SecondHalf(f.H)), Box(0, f.H - SecondHalf(f.PH), f.W, SecondHalf(f.PH)));
     }},
    {iettQuartersExpandToCenter, "Quarters Expand to Center",
     [](F f) {
         const int hw = f.W / 2, hw2 = SecondHalf(f.W), hh = f.H / 2, hh2 = SecondHalf(f.H);
         const int pw = f.PW / 2, pw2 = SecondHalf(f.PW), ph = f.PH / 2, ph2 = SecondHalf(f.PH);
         Stretch(f, Box(0, 0, hw, hh), Box(0, 0, pw, ph));
         Stretch(f, Box(0, hh, hw, hh2), Box(0, f.H - ph2, pw, ph2));
         Stretch(f, Box(hw, hh, hw2, hh2), Box(f.W - pw2, f.H - ph2, pw2, ph2));
         Stretch(f, Box(hw, 0, hw2, hh), Box(f.W - pw2, 0, pw2, ph));
     }},
    {iettQuartersSlideInToCenter, "Quarters Slide in to Center",
     [](F f) {
         const int hw = f.W / 2, hw2 = SecondHalf(f.W), hh = f.H / 2, hh2 = SecondHalf(f.H);
         Place(f, Box(0, 0, hw, hh), {f.PW / 2 - hw, 0});
         Place(f, Box(hw, 0, hw2, hh), {hw, f.PH / 2 - hh});
         Place(f, Box(hw, hh, hw2, hh2), {f.W - SecondHalf(f.PW), hh});
         Place(f, Box(0, hh, hw, hh2), {0, f.H - SecondHalf(f.PH)});
     }},

    // Build up: the settled part copied in place, and a narrow strip beside it stretched over the rest.
    {iettBuildUpFromLeft, "Build up from Left",
     [](F f) {
         const int s = std::max(f.W - f.PW - f.W / 10, 0);
         Uncover(f, Box(f.W - f.PW, 0, f.PW, f.H));
         Stretch(f, Box(s, 0, f.W - f.PW - s, f.H), Box(0, 0, f.W - f.PW, f.H));
     }},
    {iettBuildUpFromRight, "Build up from Right",
     [](F f) {
         Uncover(f, Box(0, 0, f.PW, f.H));
         Stretch(f, Box(f.PW, 0, std::min(f.W - f.PW, f.W / 10), f.H), Box(f.PW, 0, f.W - f.PW, f.H));
     }},
    {iettBuildUpFromTop, "Build up from Top",
     [](F f) {
         const int s = std::max(f.H - f.PH - f.H / 10, 0);
         Uncover(f, Box(0, f.H - f.PH, f.W, f.PH));
         Stretch(f, Box(0, s, f.W, f.H - f.PH - s), Box(0, 0, f.W, f.H - f.PH));
     }},
    {iettBuildUpFromBottom, "Build up from Bottom",
     [](F f) {
         Uncover(f, Box(0, 0, f.W, f.PH));
         Stretch(f, Box(0, f.PH, f.W, std::min(f.H - f.PH, f.H / 10)), Box(0, f.PH, f.W, f.H - f.PH));
     }},

    // Unroll: a mirrored roll just beyond the unrolled part, then that part. Rectangles (left, top, right, bottom).
    {iettUnrollFromLeft, "Unroll from Left",
     [](F f) {
         const int L = f.PW, R = L + RollWidth(f.PW, f.W);
         Roll(f, {R, 0, 2 * R - L, f.H}, {L, 0, R, f.H}, Qt::Horizontal);
         Uncover(f, {0, 0, L, f.H});
     }},
    {iettUnrollFromRight, "Unroll from Right",
     [](F f) {
         const int R = f.W - f.PW, L = R - RollWidth(f.PW, f.W);
         Roll(f, {2 * L - R, 0, L, f.H}, {L, 0, R, f.H}, Qt::Horizontal);
         Uncover(f, {R, 0, f.W, f.H});
     }},
    {iettUnrollFromTop, "Unroll from Top",
     [](F f) {
         const int T = f.PH, B = T + RollWidth(f.PH, f.H);
         Roll(f, {0, B, f.W, 2 * B - T}, {0, T, f.W, B}, Qt::Vertical);
         Uncover(f, {0, 0, f.W, T});
     }},
    {iettUnrollFromBottom, "Unroll from Bottom",
     [](F f) {
         const int B = f.H - f.PH, T = B - RollWidth(f.PH, f.H);
         Roll(f, {0, 2 * T - B, f.W, T}, {0, T, f.W, B}, Qt::Vertical);
         Uncover(f, {0, B, f.W, f.H});
     }},

    // Push and squeeze: what the frame shows moves on, and a part of the end picture enters behind it.
    {iettPushLeftAndSlideOut, "Push Left and Slide out",
     [](F f) {
         MoveFrame(f, Box(f.PW, 0, f.W - f.PW, f.H), {0, 0});
         Place(f, Box(0, 0, f.PW, f.H), {f.W - f.PW, 0});
     }},
    {iettPushRightAndSlideOut, "Push Right and Slide out",
     [](F f) {
         MoveFrame(f, Box(0, 0, f.W - f.PW, f.H), {f.PW, 0});
         Place(f, Box(f.W - f.PW, 0, f.PW, f.H), {0, 0});
     }},
    {iettPushUpAndSlideOut, "Push up and Slide out",
     [](F f) {
         MoveFrame(f, Box(0, f.PH, f.W, f.H - f.PH), {0, 0});
         Place(f, Box(0, 0, f.W, f.PH), {0, f.H - f.PH});
     }},
    {iettPushDownAndSlideOut, "Push down and Slide out",
     [](F f) {
         MoveFrame(f, Box(0, 0, f.W, f.H - f.PH), {0, f.PH});
         Place(f, Box(0, f.H - f.PH, f.W, f.PH), {0, 0});
     }},
    {iettPushAndSqueezeLeft, "Push and Squeeze Left",
     [](F f) {
         SqueezeFrame(f, Box(0, 0, f.W - f.PW, f.H));
         Place(f, Box(0, 0, f.PW, f.H), {f.W - f.PW, 0});
     }},
    {iettPushAndSqueezeRight, "Push and Squeeze Right",
     [](F f) {
         SqueezeFrame(f, Box(f.PW, 0, f.W - f.PW, f.H));
         Place(f, Box(f.W - f.PW, 0, f.PW, f.H), {0, 0});
     }},
    {iettPushAndSqueezeUp, "Push and Squeeze up",
     [](F f) {
         SqueezeFrame(f, Box(0, 0, f.W, f.H - f.PH));
         Place(f, Box(0, 0, f.W, f.PH), {0, f.H - f.PH});
     }},
    {iettPushAndSqueezeDown, "Push and Squeeze down",
     [](F f) {
         SqueezeFrame(f, Box(0, f.PH, f.W, f.H - f.PH));
         Place(f, Box(0, f.H - f.PH, f.W, f.PH), {0, 0});
     }},

    // Page flip: the right page turns over onto the left, with or without a line along its edge.
    {iettPageFlipEffect, "Page Flip", [](F f) { FlipPage(f, PageEdge::Plain); }},
    {iettPageFlipEffect2, "Page Flip 2", [](F f) { FlipPage(f, PageEdge::Lined); }},

    // The kinds that show the end picture through a growing region.
    {iettCurvedWipeFromLeft, "Curved Wipe from Left", Revealed<CurveFromEdge, Left>},
    {iettCurvedWipeFromRight, "Curved Wipe from Right", Revealed<CurveFromEdge, Right>},
    {iettCurvedWipeFromTop, "Curved Wipe from Top", Revealed<CurveFromEdge, Top>},
    {iettCurvedWipeFromBottom, "Curved Wipe from Bottom", Revealed<CurveFromEdge, Bottom>},
    {iettCurvedWipeFromTopLeft, "Curved Wipe from Top Left", Revealed<CurveFromCorner, TopLeft>},
    {iettCurvedWipeFromTopRight, "Curved Wipe from Top Right", Revealed<CurveFromCorner, TopRight>},
    {iettCurvedWipeFromBottomLeft, "Curved Wipe from Bottom Left", Revealed<CurveFromCorner, BottomLeft>},
    {iettCurvedWipeFromBottomRight, "Curved Wipe from Bottom Right", Revealed<CurveFromCorner, BottomRight>},
    {iettBarsInFromLeft, "Bars in from Left", Revealed<SlidingBars, Bars::Near, Bars::None>},
    {iettBarsInFromRight, "Bars in from Right", Revealed<SlidingBars, Bars::Far, Bars::None>},
    {iettBarsFromTop, "Bars from Top", Revealed<SlidingBars, Bars::None, Bars::Near>},
    {iettBarsFromBottom, "Bars from Bottom", Revealed<SlidingBars, Bars::None, Bars::Far>},
    {iettBarsLeftThenRight, "Bars Left then Right", Revealed<SlidingBars, Bars::NearThenFar, Bars::None>},
    {iettBarsRightThenLeft, "Bars Right then Left", Revealed<SlidingBars, Bars::FarThenNear, Bars::None>},
    {iettBarsTopThenBottom, "Bars Top then Bottom", Revealed<SlidingBars, Bars::None, Bars::NearThenFar>},
    {iettBarsBottomThenTop, "Bars Bottom then Top", Revealed<SlidingBars, Bars::None, Bars::FarThenNear>},
    {iettBarsFrombothSides, "Bars from both Sides", Revealed<SlidingBars, Bars::Both, Bars::None>},
    {iettBarsFromTopAndBottom, "Bars from Top and Bottom", Revealed<SlidingBars, Bars::None, Bars::Both>},
    {iettShreddedFromLeft, "Shredded from Left", Revealed<Shredded, Shreds::Near, Shreds::None>},
    {iettShreddedFromRight, "Shredded from Right", Revealed<Shredded, Shreds::Far, Shreds::None>},
    {iettShreddedFromTop, "Shredded from Top", Revealed<Shredded, Shreds::None, Shreds::Near>},
    {iettShreddedFromBottom, "Shredded from Bottom", Revealed<Shredded, Shreds::None, Shreds::Far>},
    {iettShreddedFromTopAndLeft, "Shredded from Top and Left", Revealed<Shredded, Shreds::Near, Shreds::Near>},
    {iettShreddedFromTopAndRight, "Shredded from Top and Right", Revealed<Shredded, Shreds::Far, Shreds::Near>},
    {iettShreddedFromBottomAndLeft, "Shredded from Bottom and Left", Revealed<Shredded, Shreds::Near, Shreds::Far>},
    {iettShreddedFromBottomAndRight, "Shredded from Bottom and Right", Revealed<Shredded, Shreds::Far, Shreds::Far>},
    {iettShreddedFromHorizonAndLeft, "Shredded from Horizon and Left",
     Revealed<Shredded, Shreds::Near, Shreds::Middle>},
    {iettShreddedFromHorizonAndRight, "Shredded from Horizon and Right",
     Revealed<Shredded, Shreds::Far, Shreds::Middle>},
    {iettShreddedFromTopAndVerticalCenter, "Shredded from Top and Vertical Center",
     Revealed<Shredded, Shreds::Middle, Shreds::Near>},
    {iettShreddedFromBottomAndVerticalCenter, "Shredded from Bottom and Vertical Center",
     Revealed<Shredded, Shreds::Middle, Shreds::Far>},
    {iettShreddedFromCenter, "Shredded from Center", Revealed<Shredded, Shreds::Middle, Shreds::Middle>},
    {iettShreddedToCenter, "Shredded to Center", Revealed<Shredded, Shreds::Both, Shreds::Both>},
    {iettShreddedInToHorizon, "Shredded in to Horizon", Revealed<Shredded, Shreds::None, Shreds::Both>},
    {iettShreddedInToVerticalCenter, "Shredded in to Vertical Center", Revealed<Shredded, Shreds::Both, Shreds::None>},
    {iettShreddedOutFromHorizon, "Shredded out from Horizon", Revealed<Shredded, Shreds::None, Shreds::Middle>},
    {iettShreddedOutFromVerticalCenter, "Shredded out from Vertical Center",
     Revealed<Shredded, Shreds::Middle, Shreds::None>},
    {iettExpandingRectangles, "Expanding Rectangles", Revealed<GrowingSquares>},
    {iettExpandingTriangles, "Expanding Triangles", Revealed<GrowingTriangles>},
    {iettExpandingCircles, "Expanding Circles", Revealed<GrowingCircles>},
    {iettExpandingDiamonds, "Expanding Diamonds", Revealed<GrowingDiamonds>},
    {iettCircularWipeFromCenter, "Circular Wipe from Center", Revealed<Circle, FromCenter>},
    {iettCircularWipeToCenter, "Circular Wipe to Center", Revealed<Circle, ToCenter>},
    {iettCrisscrossWipeFromTopLeft, "Crisscross Wipe from Top Left", Revealed<SlidingBars, Bars::Near, Bars::Near>},
    {iettCrisscrossWipeFromTopRight, "Crisscross Wipe from Top Right", Revealed<SlidingBars, Bars::Far, Bars::Near>},
    {iettCrisscrossWipeFromBottomLeft, "Crisscross Wipe from Bottom Left",
     Revealed<SlidingBars, Bars::Near, Bars::Far>},
    {iettCrisscrossWipeFromBottomRight, "Crisscross Wipe from Bottom Right",
     Revealed<SlidingBars, Bars::Far, Bars::Far>},
    {iettCrisscrossWipeBounceFromTopLeft, "Crisscross Wipe Bounce from Top Left",
     Revealed<SlidingBars, Bars::NearThenFar, Bars::NearThenFar>},
    {iettCrisscrossWipeBounceFromTopRight, "Crisscross Wipe Bounce from Top Right",
     Revealed<SlidingBars, Bars::FarThenNear, Bars::NearThenFar>},
    {iettCrisscrossWipeBounceFromBottomLeft, "Crisscross Wipe Bounce from Bottom Left",
     Revealed<SlidingBars, Bars::NearThenFar, Bars::FarThenNear>},
    {iettCrisscrossWipeBounceFromBottomRight, "Crisscross Wipe Bounce from Bottom Right",
     Revealed<SlidingBars, Bars::FarThenNear, Bars::FarThenNear>},
    {iettCrisscrossWipeFromLeftRightAndTop, "Crisscross Wipe from Left Right and Top",
     Revealed<SlidingBars, Bars::Both, Bars::Near>},
    {iettCrisscrossWipeFromLeftRightAndBottom, "Crisscross Wipe from Left Right and Bottom",
     Revealed<SlidingBars, Bars::Both, Bars::Far>},
    {iettCrisscrossWipeFromLeftTopAndBottom, "Crisscross Wipe from Left Top and Bottom",
     Revealed<SlidingBars, Bars::Near, Bars::Both>},
    {iettCrisscrossWipeFromTopLeftRightAndBottom, "Crisscross Wipe from Top Left Right and Bottom",
     Revealed<SlidingBars, Bars::Both, Bars::Both>},
    {iettCrisscrossWipeFromRightTopAndBottom, "Crisscross Wipe from Right Top and Bottom",
     Revealed<SlidingBars, Bars::Far, Bars::Both>},
    {iettCrisscrossWipeFromBottomLeftTopRight, "Crisscross Wipe from Bottom Left Top Right", Revealed<CrossedBars>},
    {iettWipeDiagonalFromTopLeft, "Wipe diagonal from Top Left", Revealed<Diagonal, TopLeft>},
    {iettWipeDiagonalFromTopRight, "Wipe diagonal from Top Right", Revealed<Diagonal, TopRight>},
    {iettWipeDiagonalFromBottomLeft, "Wipe diagonal from Bottom Left", Revealed<Diagonal, BottomLeft>},
    {iettWipeDiagonalFromBottomRight, "Wipe diagonal from Bottom Right", Revealed<Diagonal, BottomRight>},
    {iettDiagonalSweepClockwise, "Diagonal Sweep Clockwise", Revealed<DiagonalSweep, Clockwise>},
    {iettDiagonalSweepCounterClockwise, "Diagonal Sweep Counter-Clockwise", Revealed<DiagonalSweep, CounterClockwise>},
    {iettSweepClockwise, "Sweep Clockwise", Revealed<Sweep, Clockwise>},
    {iettSweepCounterClockwise, "Sweep Counter-Clockwise", Revealed<Sweep, CounterClockwise>},
    {iettStarburstClockwiseFromCenter, "Starburst Clockwise", Revealed<Starburst, Clockwise>},
    {iettStarburstCounterClockwiseFromCenter, "Starburst Counter-Clockwise", Revealed<Starburst, CounterClockwise>},
    {iettRotationalRectangle, "Rotational Rectangle Clockwise", Revealed<TurningRectangle, Clockwise>},
    {iettRotationalRectangleCounterClockwise, "Rotational Rectangle Counter-Clockwise",
     Revealed<TurningRectangle, CounterClockwise>},
    {iettRotationalStar, "Rotational Star Clockwise", Revealed<TurningStar, Clockwise>},
    {iettRotationalStarCounterClockwise, "Rotational Star Counter-Clockwise", Revealed<TurningStar, CounterClockwise>},
    {iettSpeckledWipeFromLeft, "Speckled Wipe from Left", Revealed<Speckled, Left>},
    {iettSpeckledWipeFromRight, "Speckled Wipe from Right", Revealed<Speckled, Right>},
    {iettSpeckledWipeFromTop, "Speckled Wipe from Top", Revealed<Speckled, Top>},
    {iettSpeckledWipeFromBottom, "Speckled Wipe from Bottom", Revealed<Speckled, Bottom>},
    {iettHorizontalBlinds, "Horizontal Blinds", Revealed<Blinds, Qt::Horizontal>},
    {iettVerticalBlinds, "Vertical Blinds", Revealed<Blinds, Qt::Vertical>},
    {iettUnevenBlindsFromLeft, "Uneven Blinds from Left", Revealed<UnevenBlinds, Left>},
    {iettUnevenBlindsFromRight, "Uneven Blinds from Right", Revealed<UnevenBlinds, Right>},
    {iettUnevenBlindsFromTop, "Uneven Blinds from Top", Revealed<UnevenBlinds, Top>},
    {iettUnevenBlindsFromBottom, "Uneven Blinds from Bottom", Revealed<UnevenBlinds, Bottom>},
    {iettRectanglesFromTheLeft, "Rectangles from the Left", Revealed<Lattice, Left>},
    {iettRectanglesFromTheRight, "Rectangles from the Right", Revealed<Lattice, Right>},
    {iettRectanglesFromTheTop, "Rectangles from the Top", Revealed<Lattice, Top>},
    {iettRectanglesFromTheBottom, "Rectangles from the Bottom", Revealed<Lattice, Bottom>},
    {iettSpirallingRectangleClockwise, "Spiralling Rectangle Clockwise", Revealed<SpirallingRectangle, Clockwise>},
    {iettSpirallingRectangleCounterClockwise, "Spiralling Rectangle Counter-Clockwise",
     Revealed<SpirallingRectangle, CounterClockwise>},
    {iettArrowWipeFromLeft, "Arrow Wipe from Left", Revealed<Arrow, Left>},
    {iettArrowWipeFromRight, "Arrow Wipe from Right", Revealed<Arrow, Right>},
    {iettArrowWipeFromTop, "Arrow Wipe from Top", Revealed<Arrow, Top>},
    {iettArrowWipeFromBottom, "Arrow Wipe from Bottom", Revealed<Arrow, Bottom>},
    {iettHorizontalBowTieWipe, "Horizontal Bow Tie Wipe", Revealed<BowTie, Qt::Horizontal>},
    {iettVerticalBowTieWipe, "Vertical Bow Tie Wipe", Revealed<BowTie, Qt::Vertical>},
    {iettDiagonalCrossFromCenter, "Diagonal Cross from Center", Revealed<DiagonalCross, FromCenter>},
    {iettDiagonalCrossToCenter, "Diagonal Cross to Center", Revealed<DiagonalCross, ToCenter>},
    {iettZigzagWipeFromHorizon, "Zigzag Wipe from Horizon", Revealed<Zigzag, Qt::Horizontal>},
    {iettZigzagWipeFromVerticalCenter, "Zigzag Wipe from Vertical Center", Revealed<Zigzag, Qt::Vertical>},
    {iettDiamondWipeFromCenter, "Diamond Wipe from Center", Revealed<Diamond, FromCenter>},
    {iettDiamondWipeToCenter, "Diamond Wipe to Center", Revealed<Diamond, ToCenter>},
    {iettDiagonalBoxWipe, "Diagonal Box Wipe", Revealed<DiagonalBox>},
    {iettTriangularWipeEffect, "Triangular Wipe", Revealed<CornerTriangles>},
    {iettRandomBigBoxesEffect, "Random Big Boxes", Revealed<RandomSquares>},
};

// Every kind from the first to the last has one row.
static_assert([] {
    for (int kind = iettNone + 1; kind < iettPanZoom; ++kind) {
        if (std::ranges::count(kEffects, TIETransitionType(kind), &TEffect::Kind) != 1) return false;
    }
    return std::size(kEffects) == iettPanZoom - 1;
}());

}  // namespace

const TEffect* FindEffect(TIETransitionType kind) {
    const TEffect* effect = std::ranges::find(kEffects, kind, &TEffect::Kind);
    return effect == std::end(kEffects) ? nullptr : effect;
}

}  // namespace qm
