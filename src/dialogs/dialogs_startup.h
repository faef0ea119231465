// The start-up and shut-down of the dialogs, which are one step of the library's.
#pragma once

namespace qm {

// Fills the message tables, and gives the I/O component its dialogs and its printer.
void IEDialogsInitialization();
void IEDialogsFinalization();

}  // namespace qm
