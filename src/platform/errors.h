// The root of all our exceptions, and those that streams and parsers throw.
#pragma once

#include <QString>
#include <stdexcept>

namespace qm {

// A failure whose message is fit to show to the user.
class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message) : std::runtime_error(message.toStdString()) {}

    QString Message() const { return QString::fromUtf8(what()); }
};

struct EOutOfMemory : Exception {
    EOutOfMemory() : Exception("Out of memory") {}
    // For memory refused on purpose, which says why.
    explicit EOutOfMemory(const QString& reason) : Exception(reason) {}
};

struct EInOutError : Exception {
    using Exception::Exception;
};

struct EInvalidGraphic : Exception {
    using Exception::Exception;
};

struct EStreamError : Exception {
    using Exception::Exception;
};

struct EFOpenError : EStreamError {
    using EStreamError::EStreamError;
    static EFOpenError For(const QString& path, int errorNumber);
};

struct EFCreateError : EStreamError {
    using EStreamError::EStreamError;
    static EFCreateError For(const QString& path, int errorNumber);
    static EFCreateError For(const QString& path, const QString& reason);
};

struct EReadError : EStreamError {
    explicit EReadError(const QString& message = "Stream read error") : EStreamError(message) {}
};

struct EWriteError : EStreamError {
    explicit EWriteError(const QString& message = "Stream write error") : EStreamError(message) {}
    static EWriteError For(const QString& path, int errorNumber);
};

// The reason of input that ends before what it announces, also where a reader only aborts.
inline constexpr char kCutShort[] = "The file is cut short";

// The input ends before what it announces, or points beyond its end.
struct TruncatedInput : EReadError {
    explicit TruncatedInput(const QString& message = kCutShort) : EReadError(message) {}
};

// The input contradicts itself or its format.
struct CorruptInput : EReadError {
    using EReadError::EReadError;
};

// The input is no file of the reader's format at all: the signature or header that the format begins with does not
// hold. A load by content hands such a file on to the next format that it may be.
struct ForeignInput : CorruptInput {
    using CorruptInput::CorruptInput;
};

// Inside a handler: the message of the exception being handled, or an empty text for one that is not ours or the
// standard library's.
QString CurrentFailure();

}  // namespace qm
