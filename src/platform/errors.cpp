#include "platform/errors.h"

#include <new>

namespace qm {

EFOpenError EFOpenError::For(const QString& path, int errorNumber) {
    return EFOpenError(QString("Cannot open file \"%1\". %2").arg(path, qt_error_string(errorNumber)));
}

EFCreateError EFCreateError::For(const QString& path, int errorNumber) {
    return For(path, qt_error_string(errorNumber));
}

EFCreateError EFCreateError::For(const QString& path, const QString& reason) {
    return EFCreateError(QString("Cannot create file \"%1\". %2").arg(path, reason));
}

EWriteError EWriteError::For(const QString& path, int errorNumber) {
    return EWriteError(QString("Cannot write file \"%1\". %2").arg(path, qt_error_string(errorNumber)));
}

QString CurrentFailure() {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return EOutOfMemory().Message();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return {};
    }
}

}  // namespace qm
