#include "specialformats/cameraraw/identify/ciff_heap.h"

#include "specialformats/cameraraw/identify/fields.h"

namespace qm::raw {
namespace {

constexpr int kRecordSize = 10;
constexpr int kInlineBit = 0x4000;
constexpr int kTypeMask = 0x3FFF;

// Both are far beyond any real file, and end the walk of a heap that holds itself.
constexpr int kMaxDepth = 16;
constexpr int kMaxRecords = 4096;

struct HeapWalk {
    ByteReader& In;
    bool (*IsSubHeap)(int type);
    int MaxPerDirectory;
    int RecordsLeft = kMaxRecords;
    std::vector<CiffRecord> Records;

    CiffRecord ReadRecord(std::int64_t position, std::int64_t heapStart) {
        const int type = ValueAt<std::uint16_t>(In, position);
        const std::int64_t length = In.U32();
        const std::int64_t offset = In.U32();
        if (type & kInlineBit) return {type & kTypeMask, position + 2, 8};
        return {type & kTypeMask, heapStart + offset, length};
    }

    void Walk(std::int64_t start, std::int64_t length, int depth) {
        const std::int64_t directory = start + ValueAt<std::uint32_t>(In, start + length - 4);
        const int count = std::min<int>(ValueAt<std::uint16_t>(In, directory), MaxPerDirectory);
        for (int i = 0; i < count && RecordsLeft > 0; ++i) {
            --RecordsLeft;
            const CiffRecord record = ReadRecord(directory + 2 + i * kRecordSize, start);
            if (record.Position >= In.Size()) return;
            if (!IsSubHeap(record.Type)) {
                Records.push_back(record);
            } else if (depth < kMaxDepth) {
                ReadIfPresent([&] { Walk(record.Position, record.Length, depth + 1); });
            }
        }
    }
};

}  // namespace

std::vector<CiffRecord> ReadCiffRecords(ByteReader& in, bool (*isSubHeap)(int type), int maxPerDirectory) {
    HeapWalk walk{in, isSubHeap, maxPerDirectory};
    ReadIfPresent([&] {
        const std::int64_t headerLength = ValueAt<std::uint32_t>(in, 2);
        walk.Walk(headerLength, in.Size() - headerLength, 0);
    });
    return std::move(walk.Records);
}

}  // namespace qm::raw
