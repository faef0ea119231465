#include "imageio/presets/preset_images.h"

#include <QResource>

namespace qm {
namespace {

// The files are drawn by scripts/draw_preset_images.py.
TIEPresetImage Preset(const QString& name, const TRect& rect) {
    return {.Data = QResource(":/imageio/presets/" + name).uncompressedData(), .Rect = rect};
}

}  // namespace

void IECreatePresetImages() {
    IEPresetImages = {
        Preset("note.png", {18, 29, 140, 119}),
        Preset("film.png", {13, 1, 95, 98}),
        Preset("label.png", {30, 14, 147, 92}),
        Preset("frame.png", {17, 17, 131, 131}),
    };
}

void IEFreePresetImages() {
    IEPresetImages = {};
}

}  // namespace qm
