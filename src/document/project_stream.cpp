#include "document/project_stream.h"

#include <array>
#include <limits>

#include "document/document.h"
#include "document/objects/object_stream.h"
#include "document/record_fields.h"
#include "imagecore/library/load_budget.h"
#include "platform/errors.h"
#include "platform/io/atomic_file.h"
#include "platform/io/file_stream.h"
#include "platform/scoped.h"

namespace qm {

bool IETestProjectStream(TStream& stream) {
    const auto position = stream.GetPosition();
    const ScopeExit restore([&] { stream.SetPosition(position); });
    std::array<std::uint8_t, 4> field{};
    if (stream.Read(field) != field.size()) return false;
    const auto objectsAt = Load<std::int32_t>(field.data());
    if (objectsAt < 0 || objectsAt > stream.GetSize() || !IETestLayersStream(stream)) return false;
    stream.SetPosition(objectsAt);
    return IETestIEVStream(stream);
}

void SaveProjectToStream(Document& document, TStream& stream, int pictureFormat, const PictureCodec* codec) {
    stream.WriteValue<std::int32_t>(0);
    SaveLayersToStream(document, stream, pictureFormat, codec);
    const auto objectsAt = stream.GetPosition();
    if (objectsAt > std::numeric_limits<std::int32_t>::max()) throw EWriteError("The project is too large");
    PatchValue(stream, 0, static_cast<std::int32_t>(objectsAt));
    SaveObjectsToStream(document.Objects, stream);
}

bool LoadProjectFromStream(Document& document, TStream& stream, const PictureCodec* codec) {
    const auto objectsAt = stream.ReadValue<std::int32_t>();
    if (!LoadLayersFromStream(document, stream, codec)) return false;
    stream.SetPosition(objectsAt);
    return LoadObjectsFromStream(document.Objects, stream);
}

void SaveProjectToFile(Document& document, const QString& fileName, int pictureFormat, const PictureCodec* codec) {
    if (fileName.isEmpty()) return;
    AtomicFileStream file(fileName);
    try {
        SaveProjectToStream(document, file, pictureFormat, codec);
    } catch (...) {
        // A write that fell short, such as on a full disk, is the reason, not what gave up behind it.
        file.ThrowIfWriteFailed();
        throw;
    }
    file.Commit();
}

bool LoadProjectFromFile(Document& document, const QString& fileName, const PictureCodec* codec) {
    if (fileName.isEmpty()) return false;
    const LoadScope load;
    TFileStream file(fileName);
    Document loaded = document.EmptyCopy();
    if (!LoadProjectFromStream(loaded, file, codec)) return false;
    document.ReplaceLayers(std::move(loaded.Layers));
    document.Objects = std::move(loaded.Objects);
    return true;
}

}  // namespace qm
