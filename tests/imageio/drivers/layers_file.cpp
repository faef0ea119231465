// layers_file IN resave FORMAT OUT   loads a layers stream and writes it again with that picture format
// layers_file IN flatten OUT         loads it and writes the flat picture as a binary PPM
#include <QCoreApplication>
#include <iostream>

#include "document/layers/layers_stream.h"
#include "document/painting/compositor.h"
#include "imageio/io_startup.h"
#include "platform/io/file_stream.h"

namespace {

using namespace qm;

void WriteFlatPicture(Document& document, TStream& out) {
    TIEBitmap composed;
    DrawLayersTo(document, composed);
    ReplaceLayersBy(document, composed);
    const TIEBitmap& flat = document.GetImage();
    Bytes file =
        ToBytes(AsBytes(QStringLiteral("P6 %1 %2 255\n").arg(flat.GetWidth()).arg(flat.GetHeight()).toStdString()));
    for (int y = 0; y < flat.GetHeight(); ++y) {
        for (const TRGB pixel : std::span(flat.Row<TRGB>(y), flat.GetWidth())) {
            file.insert(file.end(), {pixel.R, pixel.G, pixel.B});
        }
    }
    out.WriteBuffer(file);
}

}  // namespace

int main(int argc, char** argv) try {
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 4) throw Exception("Too few arguments");

    EnsureImageIOInstalled();
    Document document;
    document.Background = clWhite;
    TFileStream in(arguments[1]);
    if (!LoadLayersFromStream(document, in)) throw Exception("Not a layers stream");

    TFileStream out(arguments.back(), FileMode::Create);
    if (arguments[2] == "flatten") {
        WriteFlatPicture(document, out);
    } else {
        SaveLayersToStream(document, out, arguments[3].toInt());
    }
    out.Close();
    return 0;
} catch (const std::exception& failure) {
    std::cerr << failure.what() << '\n';
    return 1;
}
