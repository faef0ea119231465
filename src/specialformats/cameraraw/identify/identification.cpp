#include "specialformats/cameraraw/identify/identification.h"

#include "specialformats/cameraraw/identify/camera_rules.h"
#include "specialformats/cameraraw/identify/color_matrices.h"
#include "specialformats/cameraraw/identify/containers.h"

namespace qm::raw {
namespace {

constexpr const char* kMakerWords[] = {"Canon", "NIKON", "Kodak", "PENTAX", "MINOLTA", "Minolta", "Konica"};

void CleanUpNames(Camera& camera) {
    QString& maker = camera.MakerName;
    QString& model = camera.ModelName;
    const QString fullName = maker;
    for (const char* word : kMakerWords) {
        if (fullName.contains(word)) maker = word;
    }
    const bool isPadded = maker.startsWith("KODAK");
    for (QString* name : {&maker, &model}) {
        if (isPadded) name->truncate(16);
        while (name->endsWith(' ')) name->chop(1);
    }
    if (model.startsWith(maker)) model.remove(0, maker.size() + 1);
}

// Interpolation drops a pixel on every side, and no container of these cameras has more than 16 bits for a side.
bool IsPossibleSide(int length) {
    return length > 2 && length <= 0xFFFF;
}

std::optional<Camera> Identify(ByteReader& in) {
    Camera camera = ParseContainer(in);
    CleanUpNames(camera);
    if (camera.MakerName.isEmpty()) return std::nullopt;
    const auto isUnsetOrPossible = [](int side) { return side == 0 || IsPossibleSide(side); };
    if (!isUnsetOrPossible(camera.FrameWidth) || !isUnsetOrPossible(camera.FrameHeight)) return std::nullopt;

    ApplyCameraRules(camera, in);
    if (!camera.Loader || !IsPossibleSide(camera.VisibleWidth) || !IsPossibleSide(camera.VisibleHeight)) {
        return std::nullopt;
    }
    if (camera.FrameWidth == 0) camera.FrameWidth = camera.VisibleWidth;
    if (camera.FrameHeight == 0) camera.FrameHeight = camera.VisibleHeight;
    if (camera.ChannelCount == 4 && !camera.ColorMatrix) camera.ColorMatrix = RawFourColorMatrix();
    return camera;
}

}  // namespace

std::optional<Camera> RawIdentify(ByteReader& in) {
    try {
        return Identify(in);
    } catch (const EReadError&) {
        return std::nullopt;
    }
}

}  // namespace qm::raw
