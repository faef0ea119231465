// The raw bitmap form, as the clipboard and project files deliver it, and drawing with the settings that it brings.
#include <cstddef>
#include <cstdint>

#include "imagecore/bitmap/bitmap.h"
#include "platform/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qm;
    try {
        TIEBitmap bitmap;
        if (!bitmap.LoadRawFromStream(ByteView(data, size))) return 0;
        TIEBitmap screen(16, 16, ie24RGB);
        bitmap.RenderToTIEBitmap(screen, {0, 0, 16, 16}, {0, 0, bitmap.GetWidth(), bitmap.GetHeight()});
    } catch (const EStreamError&) {
    }
    return 0;
}
