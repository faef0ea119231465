// The switches of a file dialog.
#pragma once

#include <cstdint>

#include "platform/enum_set.h"

namespace qm {

// Those without a remark are accepted and have nothing to switch on this desktop: no dialog changes the process's
// folder, keeps a list of recent files or has a fixed size.
enum TOpenOption : std::uint8_t {
    ofReadOnly,         // the read-only box is ticked; also a result
    ofOverwritePrompt,  // saving asks before it takes an existing file
    ofHideReadOnly,     // no read-only box
    ofNoChangeDir,
    ofShowHelp,  // a help button
    ofNoValidate,
    ofAllowMultiSelect,    // several existing files can be opened
    ofExtensionDifferent,  // a result: the name has another extension than the default one
    ofPathMustExist,       // the name's folder must exist
    ofFileMustExist,       // and so must a file that is opened
    ofCreatePrompt,        // opening asks before it takes a file that does not exist
    ofShareAware,
    ofNoReadOnlyReturn,  // a write-protected file is refused
    ofNoTestFileCreate,  // saving takes a name in a write-protected folder
    ofNoNetworkButton,
    ofNoLongNames,
    ofOldStyleDialog,      // no places bar; the first name's extension is the default one
    ofNoDereferenceLinks,  // a link to a folder is entered under its own name
    ofEnableIncludeNotify,
    ofEnableSizing,
    ofDontAddToRecent,
    ofForceShowHidden,  // hidden files are listed
};
using TOpenOptions = EnumSet<TOpenOption>;

}  // namespace qm
