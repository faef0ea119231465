// A view that has a whole document. Who holds an ImageHost finds out with dynamic_cast.
#pragma once

namespace qm {

class Document;
class ObjectStore;

class DocumentHost {
public:
    virtual Document& GetDocument() = 0;

    // To be called after the document was changed directly, also by a change that failed halfway: tells the
    // subscribers, since the current bitmap may be another one, and updates the view.
    virtual void DocumentChanged() = 0;

    // Whether the view shows the document's objects besides its layers.
    virtual bool ShowsObjects() const { return false; }
    // In a view that does: ends any editing of the objects, and takes these in their place.
    virtual void ReplaceObjects(ObjectStore&& /*objects*/) {}

protected:
    ~DocumentHost() = default;
};

}  // namespace qm
