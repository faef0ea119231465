// clipboard_picture copy FILE    puts the picture on the clipboard and serves it until it is ended
// clipboard_picture paste FILE   saves the clipboard's picture; exits with 1 when there is none to be read

#include <QGuiApplication>

#include "imagecore/bitmap/bitmap.h"
#include "imagecore/processing/lumivex_proc.h"
#include "imageio/lumivex_io.h"

int main(int argc, char** argv) {
    using namespace qm;
    const QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() != 3) return 2;

    TIEBitmap picture;
    TLumivexIO io(picture);
    TLumivexProc proc(picture);
    if (arguments[1] == "copy") {
        io.LoadFromFile(arguments[2]);
        return proc.CopyToClipboard() ? QGuiApplication::exec() : 1;
    }
    if (!proc.PasteFromClipboard()) return 1;
    io.SaveToFile(arguments[2]);
    return io.Aborting ? 2 : 0;
}
