// Annotation objects as the clipboard delivers them, which is the stream's records without the deflating; then whatever
// was read is drawn, hit-tested and written again.

#include <cstddef>
#include <cstdint>

#include "application.h"
#include "document/objects/hit_test.h"
#include "document/objects/object_stream.h"
#include "document/objects/painting/object_layer.h"
#include "document/text/stored_text.h"
#include "imageio/io_startup.h"
#include "platform/io/memory_stream.h"

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
    qm::StartApplication(*argv);
    qm::EnsureImageIOInstalled();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qm;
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
