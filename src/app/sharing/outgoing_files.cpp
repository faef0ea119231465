#include "app/sharing/outgoing_files.h"

#include "app/product/product.h"
#include "platform/errors.h"
#include "platform/settings/folders.h"

namespace qm {

QString OutgoingFiles::NewPath(const QString& fileName) {
    const QTemporaryDir& folder = folders_.emplace_back(GetTempFolder() + AppTitle + "-XXXXXX");
    if (!folder.isValid()) {
        throw EFCreateError(QString("Cannot create a folder in %1: %2").arg(GetTempFolder(), folder.errorString()));
    }
    return folder.filePath(fileName);
}

}  // namespace qm
