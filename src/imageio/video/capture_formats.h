// What a video capture device offers: its formats and its inputs.
#pragma once

#include <QStringList>
#include <cstdint>
#include <vector>

struct _GstElement;
struct _GstStructure;

namespace qm {

struct TIEVideoFormat {
    QString SubtypeName;
    std::uint32_t DataRate = 0;  // in bits a second; 0 unless size and frame rate are fixed
    QString StandardNames;
    int MinOutputWidth = 0;
    int MinOutputHeight = 0;
    int MaxOutputWidth = 0;
    int MaxOutputHeight = 0;
    int WidthStep = 0;
    int HeightStep = 0;
};

struct CaptureAbilities {
    std::vector<TIEVideoFormat> VideoFormats;
    QStringList VideoInputs;  // the sockets and tuners of an analogue card
};

namespace video {

// The device must be open.
CaptureAbilities AbilitiesOf(_GstElement* capture);

// Such as "YUY2" or "RGB24"; empty for a format that has no such name.
QString VideoSubtypeName(const _GstStructure* format);

// The analogue standards in a Video4Linux mask, separated by blanks.
QString VideoStandardNames(std::uint64_t standards);

}  // namespace video
}  // namespace qm
