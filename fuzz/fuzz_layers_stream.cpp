// Loads the input as a layers stream and composes what it gives into a small view.

#include <cstddef>
#include <cstdint>

#include "document/layers/layers_stream.h"
#include "document/painting/compositor.h"
#include "platform/io/memory_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qm;
    try {
        Document document;
        TMemoryStream stream(Bytes(data, data + size));
        if (!LoadLayersFromStream(document, stream)) return 0;
        TIEBitmap screen(64, 64, ie24RGB);
        ComposeLayers(document, Viewport::ActualSize(document.GetCanvasSize()), screen, {});
    } catch (const Exception&) {
        // Refusing is a right answer.
    }
    return 0;
}
