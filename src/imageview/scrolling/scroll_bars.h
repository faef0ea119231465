// How a view sets up its scroll bars, and how it answers to them and to the mouse wheel.
#pragma once

#include <cstdint>

class QAbstractScrollArea;
class QScrollBar;

namespace qm {

struct TIEScrollBarParams {
    int LineStep = -1;     // -1: automatic
    int PageStep = -1;     // -1: automatic
    bool Tracking = true;  // the view follows the thumb while it is dragged
};

enum TIEMouseWheelAction : std::uint8_t { iemwNone, iemwScroll, iemwZoom };
enum TIEMouseWheelVariation : std::uint8_t { iemwAbsolute, iemwPercent };
enum TIEMouseWheelZoomPosition : std::uint8_t { iemwCenter, iemwMouse };

struct TIEMouseWheelParams {
    bool InvertWheel = false;
    TIEMouseWheelAction Action = iemwZoom;
    TIEMouseWheelVariation Variation = iemwPercent;
    int Value = 8;
    TIEMouseWheelZoomPosition ZoomPosition = iemwCenter;
};

// `minimum` and `maximum` are the first and last unit of the whole content, and `page` is how many of them
// show at once: the last position is maximum - page + 1. None of these calls emits a signal of the bar.
void IESetScrollBarInfo(QScrollBar& bar, int minimum, int maximum, int page, int position);
void IESetScrollBarRange(QScrollBar& bar, int minimum, int maximum);
void IESetScrollBarPos(QScrollBar& bar, int position);

void IEEnableScrollBar(QScrollBar& bar, bool enable);
// The bar of a scroll area is shown through that area, which then makes room for it.
void IEShowScrollBar(QScrollBar& bar, bool show);
void IESetScrollBarsFlat(QAbstractScrollArea& area, bool flat);

}  // namespace qm
