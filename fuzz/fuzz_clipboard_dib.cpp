// Reads the input as a bitmap that another program has put on the clipboard.

#include <cstddef>
#include <cstdint>

#include "imagecore/bitmap/bitmap.h"
#include "imagecore/dib/packed_dib.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qm::TIEBitmap bitmap;
    qm::CopyBmpFileToBitmap({data, size}, bitmap);
    qm::Bytes block(data, data + size);
    qm::IEApplyGammaToDIB(block, 2.2);
    return 0;
}
