// What capturing needs of the editor window.
#pragma once

#include <QSize>

#include "platform/graphics/color.h"

class QWidget;

namespace qm {

class TLumivexView;

class CaptureHost {
public:
    virtual ~CaptureHost() = default;

    virtual QWidget& GetWindow() = 0;
    virtual TLumivexView& GetView() = 0;

    virtual void SetForegroundColor(TColor color) = 0;
    // What is on the canvas stays at its top left.
    virtual void ResizeCanvas(QSize size) = 0;
    virtual void SelectMoveTool() = 0;
    virtual void UpdateEditState() = 0;
    // A capture has been added: the document is modified.
    virtual void CaptureAdded() = 0;
};

}  // namespace qm
