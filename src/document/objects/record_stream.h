// One annotation object as the object stream and the clipboard store it, in every version of the format.
#pragma once

#include "document/objects/object_record.h"

namespace qm {

inline constexpr char kOldestObjectVersion = '1';
inline constexpr char kObjectVersion = 'Q';

struct StoredObject {
    TIEVObjRecord Object;
    int NestedCount = 0;  // of kind iokNone: that many more records follow in its place
};

void WriteObjectRecord(TStream& stream, const TIEVObjRecord& object, int hobj);
// `owner` is handed to an extension object. Throws a stream error for short data and for an unknown extension class.
StoredObject ReadObjectRecord(TStream& stream, char version, ObjectProperties* owner);

}  // namespace qm
