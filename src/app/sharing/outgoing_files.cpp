#include "app/sharing/outgoing_files.h"

#include "app/product/product.h"
#include "platform/settings/folders.h"

namespace qm {
namespace {

QString FolderPrefix() {
    return GetTempFolder() + AppTitle + "-";
}

}  // namespace

OutgoingFiles::OutgoingFiles() {
    TemporaryFolder::RemoveAbandoned(FolderPrefix());
}

QString OutgoingFiles::NewPath(const QString& fileName) {
    return folders_.emplace_back(FolderPrefix()).FilePath(fileName);
}

}  // namespace qm
