// Canon's CIFF: a heap of records with its directory at the end, in which a record may be a heap again.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/io/byte_reader.h"

namespace qm::raw {

struct CiffRecord {
    int Type = 0;  // without the bits that say where the data lie
    std::int64_t Position = 0;
    std::int64_t Length = 0;
};

// The records of the whole file, those of a sub-heap in its place. A directory ends quietly at a record that points
// outside the file, and after `maxPerDirectory` records. The reader has the file's byte order.
std::vector<CiffRecord> ReadCiffRecords(ByteReader& in, bool (*isSubHeap)(int type), int maxPerDirectory = 0xFFFF);

}  // namespace qm::raw
