// The WMF and EMF player. The picture is kept small, since a tiny file may ask for a huge one.
#include <QGuiApplication>

#include "imageio/metafile/metafile.h"
#include "platform/io/memory_stream.h"

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int nameOnly = 1;
    static const QGuiApplication application(nameOnly, *argv);  // for its fonts
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        qm::TMemoryStream stream(qm::ToBytes({data, size}));
        qm::TMetafile::Read(stream).Render({160, 120}, qm::clWhite);
    } catch (const qm::EReadError&) {
        // Refusing is fine.
    }
    return 0;
}
