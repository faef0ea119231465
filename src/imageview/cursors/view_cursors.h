// The mouse cursors of the views, by id. The library's own are drawn at first use, sharp at any scale.
#pragma once

#include <QCursor>

#include "document/selection/grip.h"

namespace qm {

using TCursor = int;

// The desktop's.
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crHandPoint = -21;

// The library's run from 1778 to 1814. These are the ones that code refers to.
inline constexpr TCursor crIEZoomOut = 1778;
inline constexpr TCursor crIEZoomIn = 1779;
inline constexpr TCursor crIEHand = 1782;
inline constexpr TCursor crIECross = 1785;
inline constexpr TCursor crIESizeNWSE = 1786;
inline constexpr TCursor crIESizeNS = 1787;
inline constexpr TCursor crIESizeNESW = 1788;
inline constexpr TCursor crIESizeWE = 1789;
inline constexpr TCursor crIEMove = 1790;
inline constexpr TCursor crIECrossPlus = 1791;
inline constexpr TCursor crIECrossMinus = 1792;
inline constexpr TCursor crIEThickCross = 1793;
inline constexpr TCursor crIEThickCrossPlus = 1794;
inline constexpr TCursor crIEFill = 1799;
inline constexpr TCursor crIEText = 1803;
inline constexpr TCursor crIESelectArea = 1808;
inline constexpr TCursor crIERotateSW = 1811;
inline constexpr TCursor crIERotateNE = 1812;
inline constexpr TCursor crIERotateSE = 1813;
inline constexpr TCursor crIERotateNW = 1814;

// The arrow for an id that nobody has registered.
QCursor CursorById(TCursor id);

// Adds a cursor of the application's, or replaces one of the library's.
void RegisterCursor(TCursor id, const QCursor& cursor);

TCursor ResizeCursorFor(Grip grip);

// The variant with a plus sign of the two crosses; any other cursor as it is.
TCursor AddingCursorFor(TCursor cursor);

}  // namespace qm
