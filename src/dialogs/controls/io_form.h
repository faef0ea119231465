// What the I/O component's modal dialogs have in common.
#pragma once

#include <QDialog>

#include "dialogs/messages/message_table.h"
#include "platform/graphics/platform_bitmap.h"

namespace qm {

class TLumivexIO;

// It belongs to the active window, and takes its font and its language from the component.
class IOForm : public QDialog {
public:
    // Fires the component's OnIOPreview first. True when the dialog was closed with OK.
    virtual bool ShowModal();

protected:
    explicit IOForm(TLumivexIO& io);

    // Runs once, when the dialog is first shown and its controls have their sizes.
    virtual void FormActivate() = 0;

    void setVisible(bool visible) override;
    // Paints the texture that IEDialogBackgroundStyle asks for.
    void paintEvent(QPaintEvent* event) override;

    TLumivexIO& SourceIO;
    const Messages Text;

private:
    bool wasShown_ = false;
    TBitmap texture_;  // kept, because the noise differs every time it is made
};

// The name is how a handler of OnIOPreview finds the control.
template <typename Control>
Control* Named(const QString& name, Control* control) {
    control->setObjectName(name);
    return control;
}

}  // namespace qm
