// The WMF and EMF player. The picture is kept small, since a tiny file may ask for a huge one.

#include "application.h"
#include "imagecore/library/load_budget.h"
#include "imageio/metafile/metafile.h"
#include "platform/io/memory_stream.h"

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
    qm::StartApplication(*argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        qm::TMemoryStream stream(qm::ToBytes({data, size}));
        qm::TMetafile::Read(stream).Render({160, 120}, qm::clWhite, QDeadlineTimer(qm::LoadBudget::kLongestLoad));
    } catch (const qm::EReadError&) {
        // Refusing is fine.
    }
    return 0;
}
