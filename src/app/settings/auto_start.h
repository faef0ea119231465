// Whether the program starts with the user's session: an entry in the desktop's autostart folder.
#pragma once

namespace qm {

bool IsAutoStartOn();
// Throws EStreamError when the entry cannot be written or removed.
void SetAutoStart(bool on);

}  // namespace qm
