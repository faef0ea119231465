#include "document/objects/object_stream.h"

#include <array>

#include "document/objects/object_geometry.h"
#include "document/record_fields.h"
#include "imagecore/bitmap/bitmap.h"
#include "imagecore/library/load_budget.h"
#include "imagecore/picture_codec.h"
#include "imagecore/streams/zlib_streams.h"
#include "platform/arithmetic.h"
#include "platform/errors.h"
#include "platform/io/memory_stream.h"

namespace qm {
namespace {

constexpr std::string_view kSignature = "IEV";
// Records deflate a thousandfold, so without a limit a small file could ask for all memory.
constexpr int kMostObjects = 250'000;

// The next four bytes, or zeros where the stream has no more.
std::array<std::uint8_t, 4> PeekTag(TStream& stream) {
    const auto position = stream.GetPosition();
    std::array<std::uint8_t, 4> tag{};
    stream.Read(tag);
    stream.SetPosition(position);
    return tag;
}

TIEBitmap ReadPicture(TStream& stream, int format) {
    TIEBitmap picture;
    if (!PictureCodec::Instance().Read(stream, picture, {.FormatId = format})) {
        throw CorruptInput("The picture of an object is damaged");
    }
    return picture;
}

void WritePicture(TStream& stream, TIEBitmap& picture) {
    PictureCodec::Instance().Write(stream, picture, {.FormatId = kPngPictureFormat});
}

// Before pictures carried their own alpha it followed them, deflated, from the bottom row up.
void ReadSeparateAlpha(TStream& stream, TIEBitmap& picture) {
    TMemoryStream deflated(stream.ReadBytes(CheckedSize(stream.ReadValue<std::int32_t>())));
    if (deflated.GetSize() == 0) return;
    TZDecompressionStream rows(deflated);
    TIEBitmap& alpha = *picture.GetAlphaChannel();
    for (int y = alpha.GetHeight() - 1; y >= 0; --y) rows.ReadBuffer(ByteSpan(alpha.GetScanLine(y), alpha.GetRowLen()));
    alpha.UpdateFullFlag();
}

// The stored use counts only tell where a picture follows; the objects count their uses anew.
void ReadPool(PicturePool& pool, TStream& stream, char version) {
    for (int slots = stream.ReadValue<std::int32_t>(); slots > 0; --slots) {
        std::shared_ptr<TIEBitmap> picture;
        if (stream.ReadValue<std::int32_t>() > 0) {
            picture = std::make_shared<TIEBitmap>(
                ReadPicture(stream, version <= '2' ? kBmpPictureFormat : kPngPictureFormat));
            if (version >= '7' && version < '=') ReadSeparateAlpha(stream, *picture);
        }
        pool.Append(std::move(picture));
    }
}

void WritePool(const ObjectStore& objects, TStream& stream) {
    const PicturePool& pool = objects.BitmapPool;
    stream.WriteValue<std::int32_t>(pool.Count());
    for (int slot = 0; slot < pool.Count(); ++slot) {
        const int uses = pool.UseCount(slot) - (slot == objects.TemplateObject.BitmapIdx ? 1 : 0);
        stream.WriteValue<std::int32_t>(uses);
        if (uses > 0) WritePicture(stream, *pool.GetPoolBitmap(slot));
    }
}

void ReadRecords(ObjectStore& objects, TStream& stream, char version) {
    TZDecompressionStream records(stream);
    for (int count = records.ReadValue<std::int32_t>(); count > 0; --count) {
        LoadObjectFromStream(objects, records, version, true);
    }
    records.Seek(0, SeekOrigin::End);
    if (!records.IsComplete()) throw TruncatedInput();
}

void WriteRecords(const ObjectStore& objects, TStream& stream) {
    TMemoryStream records;
    records.WriteValue<std::int32_t>(static_cast<int>(objects.DrawOrder().size()));
    SaveObjectToStream(objects, records, iehAll);
    TZCompressionStream deflater(stream, zcDefault);
    deflater.WriteBuffer(records.Data());
    deflater.Finish();
}

int AddStoredObject(ObjectStore& objects, TIEVObjRecord& object, char version) {
    if (objects.ObjArrayCount() >= kMostObjects) throw CorruptInput("Too many objects");
    const LoadBudget::Share copy =
        LoadBudget::Current().Take(LoadPart::Objects, ListBytesOf(object), "The copy of an object");
    if (!object.LogFont && (object.Kind == iokAngle || (object.Kind == iokRuler && version >= '5'))) {
        object.LogFont = objects.TemplateObject.LogFont.value_or(TLogFont());
        object.LogFont->lfHeight = object.Kind == iokRuler ? 12 : 10;
        object.LogFont->lfFaceName = "Arial";
    }
    const int hobj = objects.AddObjectFromRecord(object);
    objects[hobj].UserData = std::move(object.UserData);
    objects[hobj].UserDataLen = object.UserDataLen;
    return hobj;
}

}  // namespace

bool IETestIEVStream(TStream& stream) {
    const auto tag = PeekTag(stream);
    return StartsWith(tag, kSignature) && tag[3] >= kOldestObjectVersion && tag[3] <= kObjectVersion;
}

void SaveObjectsToStream(ObjectStore& objects, TStream& stream) {
    objects.CompactBitmapPool();
    const auto start = stream.GetPosition();
    stream.WriteBuffer(AsBytes(kSignature));
    stream.WriteValue<char>(kObjectVersion);
    stream.WriteValue<std::int32_t>(0);
    stream.WriteValue<double>(objects.UnitScale);
    WritePool(objects, stream);
    WriteRecords(objects, stream);
    PatchValue<std::int32_t>(stream, start + 4, ClampInt(stream.GetPosition() - start));
}

bool LoadObjectsFromStream(ObjectStore& objects, TStream& stream) {
    if (!IETestIEVStream(stream)) return false;
    const char version = static_cast<char>(stream.ReadBytes(4).back());

    // The stream's slot numbers must hold while it is read: the pool is all its own, and no slot is copied.
    const bool shareBitmaps = std::exchange(objects.ShareBitmaps, true);
    auto templatePicture =
        objects.BitmapPool.Share(std::exchange(objects.TemplateObject.BitmapIdx, PicturePool::kNoSlot));
    objects.RemoveAllObjects();
    objects.BitmapPool = {};
    try {
        stream.ReadValue<std::int32_t>();  // the total length
        objects.UnitScale = version == '1' ? stream.ReadValue<std::int32_t>() : stream.ReadValue<double>();
        ReadPool(objects.BitmapPool, stream, version);
        ReadRecords(objects, stream, version);
    } catch (...) {
        objects.AssignObjBitmap(iehTemplate, templatePicture.get());
        throw;
    }
    objects.ShareBitmaps = shareBitmaps;
    objects.AssignObjBitmap(iehTemplate, templatePicture.get());
    return true;
}

void SaveObjectToStream(const ObjectStore& objects, TStream& stream, int hobj) {
    if (hobj >= 0) WriteObjectRecord(stream, objects[hobj], hobj);
    if (hobj != iehAll && hobj != iehNone) return;
    for (const int each : objects.DrawOrder()) WriteObjectRecord(stream, objects[each], each);
}

// Groups nest to any depth, but all they do is announce more records, so a count takes the place of recursion.
int LoadObjectFromStream(ObjectStore& objects, TStream& stream, char version, bool withPool) {
    StoredObject first = ReadObjectRecord(stream, version, objects.Owner);
    if (first.Object.Kind != iokNone) {
        if (!withPool) first.Object.BitmapIdx = PicturePool::kNoSlot;
        return AddStoredObject(objects, first.Object, version);
    }
    for (std::int64_t pending = first.NestedCount; pending > 0; --pending) {
        StoredObject nested = ReadObjectRecord(stream, version, objects.Owner);
        if (nested.Object.Kind != iokNone) AddStoredObject(objects, nested.Object, version);
        pending += nested.NestedCount;
    }
    return iehNone;
}

Bytes PackSelectedObjects(const ObjectStore& objects) {
    TMemoryStream block;
    block.WriteValue<std::int32_t>(static_cast<int>(objects.SelObjects().size()));
    for (const int hobj : objects.SelObjects()) {
        const TIEVObjRecord& object = objects[hobj];
        WriteObjectRecord(block, object, hobj);
        if (object.UsesPicture() && objects.PictureOf(object)) WritePicture(block, *objects.PictureOf(object));
    }
    return block.Take();
}

void UnpackObjects(ObjectStore& objects, Bytes block, QPoint offset) {
    TMemoryStream stream(std::move(block));
    for (int count = stream.ReadValue<std::int32_t>(); count > 0; --count) {
        const int hobj = LoadObjectFromStream(objects, stream, kObjectVersion, false);
        if (hobj == iehNone) continue;
        MoveObjectBy(objects[hobj], offset);
        // An object whose picture was taken away is followed by none.
        if (objects[hobj].UsesPicture() && StartsWith(PeekTag(stream), "\x89PNG")) {
            const TIEBitmap picture = ReadPicture(stream, kPngPictureFormat);
            objects.AssignObjBitmap(hobj, &picture);
        }
        objects.AddToSelection(hobj);
    }
}

}  // namespace qm
