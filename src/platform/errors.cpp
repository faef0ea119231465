#include "platform/errors.h"

namespace qm {

EFOpenError EFOpenError::For(const QString& path, int errorNumber) {
    return EFOpenError(QString("Cannot open file \"%1\". %2").arg(path, qt_error_string(errorNumber)));
}

EFCreateError EFCreateError::For(const QString& path, int errorNumber) {
    return EFCreateError(QString("Cannot create file \"%1\". %2").arg(path, qt_error_string(errorNumber)));
}

EWriteError EWriteError::For(const QString& path, int errorNumber) {
    return EWriteError(QString("Cannot write file \"%1\". %2").arg(path, qt_error_string(errorNumber)));
}

}  // namespace qm
