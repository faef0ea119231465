// The full-window print preview: a page that can be zoomed and scrolled, under a tool bar with the layout.
#pragma once

#include <QMenuBar>

#include "dialogs/print/print_form.h"

namespace qm {

// Printing leaves it open. Only the tool bar's Close stores the layout; the menu's closes with OK as well.
class TfiePrnForm1 : public PrintForm {
public:
    TfiePrnForm1(TLumivexIO& io, const PrintDialogRequest& request);

private:
    QMenuBar* MainMenu();
    QWidget* ToolBar();

    void ShowSpecifiedSize(bool shown) override;
    void PrintPreview() override;
    void PrintAndStay();
    void StoreAndClose();
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace qm
