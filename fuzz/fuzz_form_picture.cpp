// The PNG reader of the forms. Whatever it accepts must come back unchanged from the writer.
#include <cstdlib>

#include "components/picture/png_bitmap.h"
#include "platform/io/memory_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qm::TPNGBitmap picture;
    qm::TMemoryStream written;
    try {
        qm::TMemoryStream input(qm::ToBytes({data, size}));
        picture.LoadFromStream(input);
        picture.SaveToStream(written);
    } catch (const qm::Exception&) {
        return 0;
    }
    qm::TPNGBitmap again;
    written.SetPosition(0);
    again.LoadFromStream(written);
    if (again.GetImage() != picture.GetImage()) std::abort();
    return 0;
}
