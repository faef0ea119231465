#include "imageio/io_dialogs.h"

#include <utility>

#include "platform/errors.h"

namespace qm {
namespace {

std::unique_ptr<IODialogs> installed;

}  // namespace

void IODialogs::Install(std::unique_ptr<IODialogs> dialogs) {
    installed = std::move(dialogs);
}

IODialogs& IODialogs::Instance() {
    if (!installed) throw Exception("The image dialogs are not installed");
    return *installed;
}

}  // namespace qm
