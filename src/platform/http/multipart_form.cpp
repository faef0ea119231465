#include "platform/http/multipart_form.h"

#include <QFileInfo>
#include <QUuid>

#include "platform/io/file_stream.h"

namespace qm {
namespace {

QByteArray Quoted(QByteArray text) {
    return '"' + text.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A") + '"';
}

QByteArray Disposition(const QByteArray& name) {
    return "Content-Disposition: form-data; name=" + Quoted(name);
}

}  // namespace

MultipartForm::MultipartForm() : boundary_(QUuid::createUuid().toByteArray(QUuid::Id128)) {}

void MultipartForm::AddField(const QByteArray& name, const QByteArray& value) {
    AddPart(Disposition(name), value);
}

void MultipartForm::AddFile(const QByteArray& name, const QString& path, const QByteArray& fileName,
                            const QByteArray& contentType) {
    AddPart(Disposition(name) + "; filename=" + Quoted(fileName) + "\r\nContent-Type: " + contentType,
            AsChars(ReadFile(path)));
}

void MultipartForm::AddPart(const QByteArray& headers, QByteArrayView content) {
    parts_.append("--" + boundary_ + "\r\n" + headers + "\r\n\r\n").append(content).append("\r\n");
}

QByteArray ContentTypeOfFile(const QString& path) {
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == "jpg") return "image/jpeg";
    if (extension == "gif") return "image/gif";
    if (extension == "png") return "image/x-png";
    return "application/octet-stream";
}

}  // namespace qm
