// Four ready-made pictures that the library carries: frames, each with the rectangle that it surrounds.
#pragma once

#include <QByteArray>
#include <vector>

#include "metadata/file_format_id.h"
#include "platform/rect.h"

namespace qm {

struct TIEPresetImage {
    QByteArray Data;  // a whole file
    TIEFileFormatId Format = kFormatPng;
    TRect Rect;
};

// Filled by the last step of the library's start-up, and emptied by the first of its shut-down.
inline std::vector<TIEPresetImage> IEPresetImages;

void IECreatePresetImages();
void IEFreePresetImages();

}  // namespace qm
