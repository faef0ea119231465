// Edits the text of a text object or a memo in a window laid over it.
#pragma once

#include <memory>

#include "document/objects/object_record.h"

class QKeyEvent;
class QWidget;

namespace qm {

class TIEEdit;
class TIETextControl;
class TLumivexVect;

// The object keeps its old text until the editing ends.
class InPlaceEditor {
public:
    explicit InPlaceEditor(TLumivexVect& view);
    ~InPlaceEditor();

    // -1 for none.
    int EditedText() const { return editedText_; }

    // Does nothing for an object that is no editable text or memo.
    void Activate(int hobj);
    void Deactivate();
    // Follows the object's place and look at the view's zoom.
    void Place();
    void TakeFocus();
    void SelectAll();

private:
    // Null when nothing is edited, or the object has gone.
    TIEVObjRecord* EditedObject() const;
    QWidget& ActiveWindow() const;
    void PlaceText(const TIEVObjRecord& text, const TRect& corners);
    void TakeTextBack(TIEVObjRecord& object);
    // Where the right edge of an auto-sized text goes.
    int FittedRight(const TIEVObjRecord& text, const QString& content) const;

    bool IsTakenByApplication(QKeyEvent& event) const;
    void HandleEditKeyDown(QKeyEvent& event);
    void HandleMemoKeyDown(QKeyEvent& event);
    void HandleEditChange();

    TLumivexVect& view_;
    std::unique_ptr<TIEEdit> textEditor_;
    std::unique_ptr<TIETextControl> memoEditor_;
    int editedText_ = -1;
    TIEVObjKind editedKind_ = iokNone;
};

}  // namespace qm
