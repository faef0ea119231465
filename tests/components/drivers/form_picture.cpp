// form_picture decode IN.png OUT.rgba | form_picture encode WIDTH IN.rgba OUT.png
// Raw files hold red, green, blue and alpha bytes. A failure is one line on standard error and exit code 1.
#include <QFile>
#include <iostream>

#include "components/picture/png_bitmap.h"
#include "platform/io/memory_stream.h"

namespace {

void WriteFile(const char* path, qm::ByteView data) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(qm::ToByteArray(data)) < 0) throw qm::EWriteError();
}

void Decode(const char* in, const char* out) {
    qm::TPNGBitmap picture;
    picture.LoadFromFile(in);
    const QImage raw = picture.GetImage().convertToFormat(QImage::Format_RGBA8888);
    WriteFile(out, {raw.constBits(), static_cast<std::size_t>(raw.sizeInBytes())});
}

void Encode(int width, const char* in, const char* out) {
    QFile file(in);
    if (!file.open(QIODevice::ReadOnly)) throw qm::EReadError();
    const QByteArray raw = file.readAll();
    qm::TPNGBitmap picture;
    picture.Assign(
        QImage(qm::AsBytes(raw).data(), width, static_cast<int>(raw.size()) / 4 / width, QImage::Format_RGBA8888));
    qm::TMemoryStream png;
    picture.SaveToStream(png);
    WriteFile(out, png.Data());
}

}  // namespace

int main(int argc, char** argv) try {
    if (argc == 4) {
        Decode(argv[2], argv[3]);
    } else if (argc == 5) {
        Encode(std::stoi(argv[2]), argv[3], argv[4]);
    } else {
        return 2;
    }
    return 0;
} catch (const qm::Exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
}
