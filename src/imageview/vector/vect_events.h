// The events of the vector view. They are synchronous, and a handler may call back into the view.
#pragma once

#include <functional>

#include "document/objects/object_geometry.h"
#include "document/objects/painting/paint_job.h"

class QKeyEvent;

namespace qm {

using TIEVObjectEvent = std::function<void(int hobj)>;

struct VectEvents {
    // The objects were changed by the mouse, by text editing or by a removal.
    std::function<void()> OnVectorialChanged;
    // Once for each drag, before it changes anything.
    std::function<void()> OnBeforeVectorialChanged;
    TIEVObjectEvent OnNewObject;  // made with the mouse

    std::function<void()> OnSelectObject;  // the selection has changed
    TIEVObjectEvent OnUserSelectObject;
    TIEVObjectEvent OnUserDeselectObject;

    // For each selected object at each step of a drag. `step` is in bitmap pixels, and may be changed.
    std::function<void(int hobj, TIEVGrip grip, QPoint& step)> OnObjectMoveResize;
    TIEVObjectEvent OnObjectClick;
    TIEVObjectEvent OnObjectDblClick;
    TIEVObjectEvent OnObjectOver;

    // Setting `handled` in the first leaves out the object's own drawing.
    TIEDrawObjectEvent OnBeforeDrawObject;
    TIEDrawObjectEvent OnAfterDrawObject;

    // These two may change the text: the first that of the hint, the second also that of rulers.
    std::function<void(QString& text, double value)> OnMeasureHint;
    TIEOnPresentMeasure OnPresentMeasure;
    std::function<void(double value)> OnDragLenEnd;

    std::function<void()> OnActivateTextEdit;
    std::function<void()> OnDeactivateTextEdit;
    // A key pressed in an in-place editor. Accepting the event keeps it from ending the editing.
    std::function<void(QKeyEvent& event)> OnTextKeyDown;
    std::function<void()> OnTextEditCursorMoved;  // by the mouse, in a memo
};

}  // namespace qm
