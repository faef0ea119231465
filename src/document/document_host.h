// A view that has a whole document. Who holds an ImageHost finds out with dynamic_cast.
#pragma once

namespace qm {

class Document;

class DocumentHost {
public:
    virtual Document& GetDocument() = 0;

    // To be called after the document was changed directly, also by a change that failed halfway: tells the
    // subscribers, since the current bitmap may be another one, and updates the view.
    virtual void DocumentChanged() = 0;

protected:
    ~DocumentHost() = default;
};

}  // namespace qm
