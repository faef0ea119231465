// The "IEV" stream, which holds all objects with their pictures, and the clipboard block of selected objects.
// docs/project-format.md describes both.
#pragma once

#include <QPoint>

#include "document/objects/object_store.h"
#include "document/objects/record_stream.h"

namespace qm {

inline constexpr char kObjectsClipboardFormat[] = "LUMIVEX VECT";

// Leaves the position as it is.
bool IETestIEVStream(TStream& stream);

void SaveObjectsToStream(ObjectStore& objects, TStream& stream);
// Replaces the objects; the template stays. False, with nothing changed, for another kind of stream. A damaged one
// throws, and the objects read until then stay.
bool LoadObjectsFromStream(ObjectStore& objects, TStream& stream);

// The record of one object; with iehAll or iehNone, that of each. Nothing for the other special handles.
void SaveObjectToStream(const ObjectStore& objects, TStream& stream, int hobj);
// Adds the object of the next record and answers its handle; iehNone for a record that only groups others.
// Without a pool the object gets no picture.
int LoadObjectFromStream(ObjectStore& objects, TStream& stream, char version, bool withPool);

Bytes PackSelectedObjects(const ObjectStore& objects);
// Adds the block's objects, moved by `offset`, to the store and to its selection.
void UnpackObjects(ObjectStore& objects, Bytes block, QPoint offset);

}  // namespace qm
