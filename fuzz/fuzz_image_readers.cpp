// Content detection and every built-in reader. The input is a picture file; its last byte also chooses the options,
// and the two before it a reader that is tried besides the detected one, so that every row of the registry is reached
// whatever their count.

#include "application.h"
#include "imageio/io_startup.h"
#include "imageio/lumivex_io.h"
#include "imageio/registry/built_in_formats.h"

namespace qm {
namespace {

void ReadPicture(ByteView file, TIEFileFormatId id, int options) {
    TLumivexIO io;
    IEMetafileSizeLimit = 200;
    io.SetNativePixelFormat(options & 1);
    io.Params.BMPAlphaChannel = true;
    io.Params.SetAutoRotate(options & 2);
    io.Params.SetImageIndex(options & 2);
    io.Params.SetGetExifThumbnail(options == 7);
    io.ReadParamsFromBuffer(file, id);
    try {
        io.LoadFromBuffer(file, id);
    } catch (const Exception&) {
        // Some readers refuse with a message.
    }
}

}  // namespace
}  // namespace qm

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
    qm::StartApplication(*argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int options = data[size - 1] % 8;
    const std::size_t reader = size >= 3 ? data[size - 3] | data[size - 2] << 8 : data[0];
    const auto formats = qm::BuiltInFormats();
    qm::ReadPicture({data, size}, qm::kFormatUnknown, options);
    qm::ReadPicture({data, size}, formats[reader % formats.size()].Id, options);
    return 0;
}
