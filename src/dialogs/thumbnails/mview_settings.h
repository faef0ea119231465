// The thumbnail view's events, and those of its settings that are merely read when they are needed.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "imagecore/progress.h"
#include "imagecore/transitions/transition_type.h"
#include "imageview/gestures/pointer_event.h"
#include "imageview/scrolling/scroll_bars.h"
#include "platform/enum_set.h"
#include "platform/graphics/canvas.h"

class QKeyEvent;

namespace qm {

class TIEBitmap;

// ietThumb keeps the pictures no larger than their cells.
enum TIEStoreType : std::uint8_t { ietNormal, ietThumb };
enum TIEMDisplayMode : std::uint8_t { mdGrid, mdSingle };

enum TIEMMouseInteractItems : std::uint8_t { mmiScroll, mmiSelect };
using TIEMMouseInteract = EnumSet<TIEMMouseInteractItems>;

enum TIEMKeyInteractItems : std::uint8_t { mkiMoveSelected };
using TIEMKeyInteract = EnumSet<TIEMKeyInteractItems>;

enum TIEMultiSelectionOption : std::uint8_t {
    iemoRegion,  // Shift selects a rectangle of cells, not a run of them
    iemoSelectOnMouseUp,
    iemoLeaveOneSelected,  // Ctrl cannot deselect the last selected image
};
using TIEMultiSelectionOptions = EnumSet<TIEMultiSelectionOption>;

struct MViewSettings {
    TIEStoreType StoreType = ietNormal;
    bool RemoveCorrupted = false;  // an image that cannot be loaded is deleted when it is painted
    bool EnableMultiSelect = false;
    TIEMultiSelectionOptions MultiSelectionOptions;
    TIEScrollBarParams HScrollBarParams;
    TIEScrollBarParams VScrollBarParams;
    TIETransitionType TransitionEffect = iettNone;  // these two are only stored
    int TransitionDuration = 1000;
    std::array<TFont, 3> DefaultTextFonts;  // by TIEMTextPos, for the images that are inserted from now on
};

// All of them fire on the view's thread.
struct MViewEvents {
    // Only for what the user does.
    std::function<void(int change)> OnViewChange;
    std::function<void(int index)> OnImageSelect;
    std::function<void(int index)> OnImageDeselect;

    // The bitmap stays the handler's.
    std::function<void(int id, TBitmap*& bitmap)> OnImageIDRequest;
    std::function<void(int id, TIEBitmap*& bitmap)> OnImageIDRequestEx;
    // May paint what stands in for an image that cannot be loaded.
    std::function<void(TIEBitmap& bitmap, int index, bool& handled)> OnWrongImage;
    TIEProgressEvent OnIOProgress;  // of the loads that do not run in the background

    std::function<void(int index, int left, int top, TCanvas& canvas)> OnBeforeImageDraw;
    // May move and resize the cell, which `thumbRect` gives relative to its corner; then it marks the selection too.
    std::function<void(int index, int left, int top, TBitmap& dest, TRect& thumbRect)> OnBeforeImageDrawEx;
    std::function<void(int index, int left, int top, TCanvas& canvas)> OnImageDraw;
    std::function<void(int index, int left, int top, const TRect& imageRect, TCanvas& canvas)> OnImageDraw2;
    std::function<void(int percent, int index)> OnDrawProgress;
    std::function<void()> OnAllDisplayed;  // the last of the visible pictures has arrived
    std::function<void(int frameIndex)> OnPlayFrame;

    // These come before the view's own handling.
    std::function<void(const PointerEvent& event)> OnMouseDown;
    std::function<void(const PointerEvent& event)> OnMouseMove;
    std::function<void(const PointerEvent& event)> OnMouseUp;
    std::function<void()> OnDblClick;
    std::function<void(QKeyEvent& event)> OnKeyDown;
    std::function<void(QKeyEvent& event)> OnKeyUp;
};

}  // namespace qm
