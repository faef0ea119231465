#include "formats/pcx/dcx_format.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "formats/common/reading.h"
#include "formats/pcx/pcx_format.h"
#include "platform/io/byte_writer.h"
#include "platform/io/memory_stream.h"

namespace qm {
namespace {

constexpr std::uint32_t kMagic = 0x3ADE68B1;
constexpr std::size_t kMostPages = 1024;

using PageTable = std::vector<std::int64_t>;

// Reads the magic number too, without testing it.
PageTable DcxReadPageTable(ByteReader& in) {
    in.Skip(sizeof(kMagic));
    PageTable offsets;
    while (offsets.size() < kMostPages) {
        const std::uint32_t offset = in.U32();
        if (offset == 0) break;
        offsets.push_back(offset);
    }
    return offsets;
}

PageTable RequirePageTable(TStream& stream) {
    const bool isWhole = IsDcxStream(stream);
    ByteReader in(stream);
    if (in.U32() != kMagic) throw ForeignInput("Not a DCX file");
    // A page listed beyond the end is most likely one that a cut took away.
    if (!isWhole) throw TruncatedInput();
    in.Seek(0);
    return DcxReadPageTable(in);
}

// A page reaches up to the one that lies next in the stream, which need not be the next of the table.
std::int64_t PageSize(TStream& stream, const PageTable& offsets, std::int64_t offset) {
    std::int64_t end = stream.GetSize();
    for (const std::int64_t other : offsets) {
        if (other > offset) end = std::min(end, other);
    }
    return end - offset;
}

std::vector<Bytes> ReadPages(TStream& stream) {
    if (stream.GetSize() == 0) return {};
    stream.SetPosition(0);
    const PageTable offsets = RequirePageTable(stream);
    std::vector<Bytes> pages;
    for (const std::int64_t offset : offsets) {
        stream.SetPosition(offset);
        pages.push_back(stream.ReadBytes(PageSize(stream, offsets, offset)));
    }
    return pages;
}

Bytes TableFor(const std::vector<Bytes>& pages) {
    if (pages.size() > kMostPages) throw EWriteError("Too many pages");
    ByteWriter table;
    table.U32(kMagic);
    std::size_t offset = (pages.size() + 2) * sizeof(std::uint32_t);
    for (const Bytes& page : pages) {
        if (offset > std::numeric_limits<std::uint32_t>::max()) throw EWriteError("Pages too large");
        table.U32(offset);
        offset += page.size();
    }
    table.U32(0);
    return table.Take();
}

// The stream is touched only once all that is to go into it is at hand.
void WriteWithNewPage(TStream& stream, std::vector<Bytes> pages, const TIEBitmap& bitmap, TIOParamsVals& params,
                      TIEProgressState& progress) {
    TMemoryStream newPage;
    PcxWriteImage(newPage, bitmap, params, progress);
    if (progress.Aborted()) return;
    pages.insert(pages.begin() + std::clamp<int>(params.DCXImageIndex, 0, pages.size()), newPage.Take());
    const Bytes table = TableFor(pages);

    if (stream.GetSize() > 0) stream.SetSize(0);
    stream.SetPosition(0);
    stream.WriteBuffer(table);
    for (const Bytes& page : pages) stream.WriteBuffer(page);
}

}  // namespace

bool IsDcxStream(TStream& stream) {
    const std::int64_t size = stream.GetSize();
    return TestContent(stream, [&](ByteReader& in) {
        if (in.U32() != kMagic) return false;
        in.Seek(0);
        return std::ranges::all_of(DcxReadPageTable(in), [&](std::int64_t offset) { return offset < size; });
    });
}

int DcxImageCount(TStream& stream) {
    PageTable offsets;
    TestContent(stream, [&](ByteReader& in) {
        offsets = DcxReadPageTable(in);
        return true;
    });
    return static_cast<int>(offsets.size());
}

int DcxPageCountOfFile(const QString& fileName) {
    return CountInFile(fileName, DcxImageCount);
}

void DcxReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly,
                  TIEProgressState& progress) {
    AbortOnFailure(progress, [&] {
        const PageTable offsets = RequirePageTable(stream);
        if (offsets.empty()) throw CorruptInput("No pages");
        // A page that the file does not hold leaves the bitmap alone, and the count tells the caller.
        params.SetImageCount(static_cast<int>(offsets.size()));
        if (params.DCXImageIndex < 0 || params.DCXImageIndex >= std::ssize(offsets)) return;
        const std::int64_t offset = offsets[params.DCXImageIndex];
        const PcxReadOptions options{.ParamsOnly = paramsOnly, .Size = PageSize(stream, offsets, offset)};
        stream.SetPosition(offset);
        PcxReadImage(stream, bitmap, params, options, progress);
        params.SetImageCount(static_cast<int>(offsets.size()));
    });
}

void DcxInsertImage(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress) {
    AbortOnFailure(progress, [&] { WriteWithNewPage(stream, ReadPages(stream), bitmap, params, progress); });
}

void DcxWriteImage(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress) {
    AbortOnFailure(progress, [&] { WriteWithNewPage(stream, {}, bitmap, params, progress); });
}

}  // namespace qm
