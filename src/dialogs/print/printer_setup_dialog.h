// The dialog that chooses the default printer and its paper.
#pragma once

class QWidget;

namespace qm {

// True when it was closed with OK.
bool ShowPrinterSetup(QWidget* owner);

}  // namespace qm
