// The body of a form that carries files (RFC 2388).
#pragma once

#include <QByteArray>
#include <QString>

namespace qm {

// Quotes and line breaks in a name are escaped, so that it cannot leave its header.
class MultipartForm {
public:
    MultipartForm();

    void AddField(const QByteArray& name, const QByteArray& value);
    // Reads the file at once, and throws when it cannot. The receiver is told `fileName`, not the path.
    void AddFile(const QByteArray& name, const QString& path, const QByteArray& fileName,
                 const QByteArray& contentType);

    QByteArray ContentType() const { return "multipart/form-data; boundary=" + boundary_; }
    QByteArray Body() const { return parts_ + "--" + boundary_ + "--\r\n"; }

private:
    void AddPart(const QByteArray& headers, QByteArrayView content);

    QByteArray boundary_;
    QByteArray parts_;
};

// By the name's extension.
QByteArray ContentTypeOfFile(const QString& path);

}  // namespace qm
