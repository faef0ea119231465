#include "app/settings/auto_start.h"

#include "app/product/product.h"
#include "platform/settings/autostart.h"
#include "platform/settings/folders.h"

namespace qm {
namespace {

constexpr char kAutostartName[] = "QLMK";

}  // namespace

bool IsAutoStartOn() {
    return AutostartEntry(kAutostartName).Exists();
}

void SetAutoStart(bool on) {
    const AutostartEntry entry(kAutostartName);
    if (on) {
        entry.Write(AppTitle, ExePath());
    } else {
        entry.Remove();
    }
}

}  // namespace qm
