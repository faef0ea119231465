// IPTC-IIM records (captions, keywords, credits) and their byte form.
#pragma once

#include <vector>

#include "platform/bytes.h"

namespace qm {

class TIEIPTCInfoList {
public:
    int GetCount() const { return static_cast<int>(entries_.size()); }
    int GetRecordNumber(int index) const { return entries_.at(index).Record; }
    int GetDataSet(int index) const { return entries_.at(index).DataSet; }
    ByteView GetData(int index) const { return entries_.at(index).Data; }

    // Returns the index of the new entry.
    int AddRecord(int record, int dataSet, ByteView data);
    void Clear();
    void Assign(const TIEIPTCInfoList& source);

    // With the wrapper the records are a Photoshop image resource, as an APP13 segment holds them. Without
    // entries the block is empty.
    Bytes SaveToBuffer(bool withWrapper) const;
    // The records alone, as an IPTC image resource holds them, behind the record version. Without entries the
    // block is empty.
    Bytes SaveRecords() const;
    // Takes either form; true when at least one record was read.
    bool LoadFromBuffer(ByteView block);

    bool Changed = false;  // since the last LoadFromBuffer

private:
    struct Entry {
        int Record;
        int DataSet;
        Bytes Data;
    };

    void ReadRecords(ByteView records);

    std::vector<Entry> entries_;
};

}  // namespace qm
