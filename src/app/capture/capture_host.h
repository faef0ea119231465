// What capturing needs of the editor window.
#pragma once

#include "platform/graphics/color.h"

class QWidget;

namespace qm {

class TIEBitmap;

class CaptureHost {
public:
    virtual ~CaptureHost() = default;

    virtual QWidget& GetWindow() = 0;
    virtual void SetForegroundColor(TColor color) = 0;
    // As a new layer, selected and ready to be moved. The user is offered a larger canvas if it does not fit.
    virtual void AddCapture(const TIEBitmap& picture) = 0;
};

}  // namespace qm
