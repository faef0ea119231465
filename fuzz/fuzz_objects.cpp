// Annotation objects as the clipboard delivers them, which is the stream's records without the deflating; then whatever
// was read is drawn, hit-tested and written again.
#include <QGuiApplication>
#include <cstddef>
#include <cstdint>

#include "document/objects/hit_test.h"
#include "document/objects/object_stream.h"
#include "document/objects/painting/object_layer.h"
#include "document/text/stored_text.h"
#include "imageio/io_startup.h"
#include "platform/io/memory_stream.h"

namespace {

// Fonts need an application.
void StartOnce() {
    static char name[] = "fuzz_objects";
    static char* arguments[] = {name, nullptr};
    static int count = 1;
    if (qGuiApp) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(count, arguments);
    qm::EnsureImageIOInstalled();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qm;
    StartOnce();
    const ByteView input(data, size);
    UnpackMemoClipboardBlock(input);

    ObjectStore objects;
    try {
        TMemoryStream stream(ToBytes(input));
        if (!LoadObjectsFromStream(objects, stream)) UnpackObjects(objects, ToBytes(input), {});
    } catch (const Exception&) {
    }
    TIEBitmap image(64, 64, ie24RGB);
    DrawObjectsOntoImage(objects, image);
    for (const int hobj : objects.DrawOrder()) ObjectDistance(objects, objects[hobj], {20, 20});
    TMemoryStream saved;
    SaveObjectsToStream(objects, saved);
    return 0;
}
