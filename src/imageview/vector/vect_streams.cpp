// The vector view's object streams and project files.
#include "document/project_stream.h"
#include "imageview/vector/lumivex_vect.h"
#include "platform/io/file_stream.h"

namespace qm {

void TLumivexVect::SaveObjectsToStream(TStream& stream) {
    DeactivateTextEdit();
    qm::SaveObjectsToStream(Objects(), stream);
}

bool TLumivexVect::LoadObjectsFromStream(TStream& stream) {
    if (!IETestIEVStream(stream)) return false;
    CancelInteraction();
    RepaintObjects();  // also when the stream turns out to be damaged
    qm::LoadObjectsFromStream(Objects(), stream);
    ObjectsReplaced();
    return true;
}

void TLumivexVect::ReplaceObjects(ObjectStore&& objects) {
    CancelInteraction();
    Objects() = std::move(objects);
    ObjectsReplaced();
}

bool TLumivexVect::LoadObjectsFromFile(const QString& fileName) {
    if (fileName.isEmpty()) return false;
    TFileStream file(fileName);
    return LoadObjectsFromStream(file);
}

void TLumivexVect::SaveProjectToStream(TStream& stream, int pictureFormat) {
    DeactivateTextEdit();
    qm::SaveProjectToStream(GetDocument(), stream, pictureFormat, GetPictureCodec());
}

void TLumivexVect::SaveProjectToFile(const QString& fileName, int pictureFormat) {
    DeactivateTextEdit();
    qm::SaveProjectToFile(GetDocument(), fileName, pictureFormat, GetPictureCodec());
}

bool TLumivexVect::LoadProject(const std::function<bool(Document&)>& load) {
    CancelInteraction();
    bool loaded = false;
    ChangeDocument([&] { loaded = load(GetDocument()); });
    if (!loaded) return false;
    HandSizeToIO();
    ObjectsReplaced();
    return true;
}

bool TLumivexVect::LoadProjectFromStream(TStream& stream) {
    return LoadProject(
        [&](Document& document) { return qm::LoadProjectFromStream(document, stream, GetPictureCodec()); });
}

bool TLumivexVect::LoadProjectFromFile(const QString& fileName) {
    return LoadProject(
        [&](Document& document) { return qm::LoadProjectFromFile(document, fileName, GetPictureCodec()); });
}

}  // namespace qm
