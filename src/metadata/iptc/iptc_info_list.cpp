#include "metadata/iptc/iptc_info_list.h"

#include <algorithm>
#include <string_view>

#include "metadata/iptc/photoshop_resources.h"
#include "platform/io/byte_reader.h"
#include "platform/io/byte_writer.h"

namespace qm {
namespace {

using namespace std::string_view_literals;

constexpr std::uint8_t kTagMarker = 0x1C;
constexpr std::uint16_t kExtendedLength = 0x8000;  // the other bits count the length bytes that follow
constexpr auto kRecordVersion = "\x1C\x02\x00\x00\x02\x00\x02"sv;
constexpr auto kWrapperSignature = "Photoshop 3.0"sv;

void WriteRecord(ByteWriter& out, int record, int dataSet, ByteView data) {
    out.U8(kTagMarker);
    out.U8(record);
    out.U8(dataSet);
    if (data.size() < kExtendedLength) {
        out.U16(data.size());
    } else {
        out.U16(kExtendedLength | sizeof(std::uint32_t));
        out.U32(data.size());
    }
    out.Write(data);
}

// From the first tag marker on, or from the last one when several stand in a row.
ByteView SkipToFirstRecord(ByteView block) {
    ByteView records(std::ranges::find(block, kTagMarker), block.end());
    while (records.size() > 1 && records[1] == kTagMarker) records = records.subspan(1);
    return records;
}

}  // namespace

int TIEIPTCInfoList::AddRecord(int record, int dataSet, ByteView data) {
    entries_.push_back({record, dataSet, ToBytes(data)});
    Changed = true;
    return GetCount() - 1;
}

void TIEIPTCInfoList::Clear() {
    entries_.clear();
    Changed = true;
}

void TIEIPTCInfoList::Assign(const TIEIPTCInfoList& source) {
    entries_ = source.entries_;
    Changed = true;
}

Bytes TIEIPTCInfoList::SaveToBuffer(bool withWrapper) const {
    if (entries_.empty()) return {};
    if (withWrapper) return ReplacePhotoshopResource({}, kIptcResource, SaveRecords());
    ByteWriter out(ByteOrder::Big);
    out.Write(SaveRecords());
    out.Align(2);
    return out.Take();
}

// IIM 4.1 requires the record version in front of the other datasets of record 2: the list's own, else ours.
Bytes TIEIPTCInfoList::SaveRecords() const {
    if (entries_.empty()) return {};
    const auto isVersion = [](const Entry& entry) { return entry.Record == 2 && entry.DataSet == 0; };
    const auto version =
        std::ranges::find_if(entries_, [&](const Entry& entry) { return isVersion(entry) && !entry.Data.empty(); });
    ByteWriter records(ByteOrder::Big);
    if (version != entries_.end()) {
        WriteRecord(records, 2, 0, version->Data);
    } else {
        records.Text(kRecordVersion);
    }
    for (const Entry& entry : entries_) {
        if (!isVersion(entry) && !entry.Data.empty()) WriteRecord(records, entry.Record, entry.DataSet, entry.Data);
    }
    return records.Take();
}

bool TIEIPTCInfoList::LoadFromBuffer(ByteView block) {
    Clear();
    if (block.empty()) return false;
    if (StartsWith(block, kWrapperSignature)) {
        // Writers disagree on what the size covers, so the records run for as long as they are well formed.
        const auto resource = FindPhotoshopResource(block, kIptcResource);
        block = block.subspan(resource ? resource->Offset : block.size());
    }
    ReadRecords(SkipToFirstRecord(block));
    Changed = false;
    return !entries_.empty();
}

void TIEIPTCInfoList::ReadRecords(ByteView records) {
    constexpr int kHeaderSize = 5;
    ByteReader in(records, ByteOrder::Big);
    while (in.Remaining() > kHeaderSize && in.U8() == kTagMarker) {
        const int record = in.U8();
        const int dataSet = in.U8();
        std::int64_t length = in.U16();
        if (length & kExtendedLength) {
            if (in.Remaining() < 4) return;
            length = std::abs(std::int64_t{in.I32()});
        }
        if (length > in.Remaining()) return;
        AddRecord(record, dataSet, in.View(length));
    }
}

}  // namespace qm
