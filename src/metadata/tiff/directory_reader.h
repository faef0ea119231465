// The one parser of TIFF headers, directories and their chains.
#pragma once

#include <QString>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "imagecore/library/load_budget.h"
#include "metadata/tiff/directory.h"
#include "platform/io/byte_reader.h"

namespace qm {

struct TiffHeader {
    ByteOrder Order = ByteOrder::Little;
    int Version = tiff::kVersion;
    std::uint32_t FirstDirectory = 0;

    // Nothing unless the data begins with "II" or "MM" and is long enough.
    static std::optional<TiffHeader> Parse(ByteView data);
};

// Where a directory lies, and where its offset of the next one does.
struct TiffDirectoryPlace {
    std::uint32_t Offset = 0;
    std::optional<std::int64_t> LinkOffset;  // nothing: the input ends before it
};

// A directory that a load holds, with its share of the load's budget: the bytes of the values copied into it. It must
// not outlive the load.
struct TiffDirectoryOfLoad {
    TTiffDirectory Directory;
    LoadBudget::Share Values;
};

// Every read throws CorruptInput once the reads add up to many times the size of the input, which takes entries that
// point at the same bytes over and over.
class TiffDirectoryReader {
public:
    static constexpr std::size_t kAnySize = std::numeric_limits<std::size_t>::max();

    // `base` is the position in `in` of offset 0, and may lie before its start. The byte order is that of `in`.
    explicit TiffDirectoryReader(ByteReader& in, std::int64_t base = 0);

    // Takes the header at the position, and its byte order. Throws CorruptInput when there is none.
    TiffHeader ReadHeader();

    // The directories from `first` on. The chain ends quietly at one that is empty, cut short or met before.
    std::vector<TiffDirectoryPlace> ReadChain(std::uint32_t first);

    // Values that lie outside the input, or are longer than `maxValueSize`, come out empty. Throws TruncatedInput when
    // the entries themselves do not fit.
    TTiffDirectory ReadDirectory(std::uint32_t offset, std::size_t maxValueSize = kAnySize);
    // Nothing in place of that exception, and for offset 0.
    std::optional<TTiffDirectory> TryReadDirectory(std::uint32_t offset);

    // As ReadDirectory, counting the values that it copies in the load's budget, which refuses them before they are
    // copied. The values of `blocks`, and texts too long to be read as text, stay in the file: their entries keep
    // Offset and Length, and ReadBlock copies them where they are used.
    TiffDirectoryOfLoad ReadDirectoryOfLoad(std::uint32_t offset, std::span<const int> blocks = {});
    // Nothing in place of TruncatedInput, and for offset 0.
    std::optional<TiffDirectoryOfLoad> TryReadDirectoryOfLoad(std::uint32_t offset, std::span<const int> blocks = {});

    // The value that an entry left in the file, counted in the load's budget under `what` while it is held. Entries
    // that point at the same bytes share one copy while any of them holds it. Empty when the value lies outside the
    // input.
    std::shared_ptr<const Bytes> ReadBlock(const TiffEntry& entry, const QString& what);

    // As many of the bytes as the input has, valid until the next call.
    ByteView Peek(std::int64_t offset, std::int64_t count);
    // The same as a copy.
    Bytes ReadPiece(std::int64_t offset, std::int64_t count);

    bool Contains(std::int64_t offset, std::int64_t count) const;
    std::int64_t Size() const { return in_.Size(); }

private:
    struct EntryPlace {
        std::size_t Size = 0;
        std::uint32_t Offset = 0;
    };

    // Where each entry's value lies; values that fit in the entry have no offset.
    std::vector<EntryPlace> ReadEntryPlaces(ByteView entries) const;
    TiffEntry ReadEntry(ByteView raw, bool readsValue);
    Bytes ReadEntries(std::uint32_t offset);
    void Charge(std::int64_t bytes);

    ByteReader& in_;
    std::int64_t base_;
    std::int64_t allowance_;
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::weak_ptr<const Bytes>> blocks_;  // by offset and length
};

}  // namespace qm
