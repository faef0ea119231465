// Content detection and every built-in reader. The input is a picture file; its last byte also chooses the options, and
// a reader that is tried besides the detected one.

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
    const int choice = data[size - 1];
    const auto formats = qm::BuiltInFormats();
    qm::ReadPicture({data, size}, qm::kFormatUnknown, choice % 8);
    qm::ReadPicture({data, size}, formats[choice / 8 % formats.size()].Id, choice % 8);
    return 0;
}
