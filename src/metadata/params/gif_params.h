// The GIF members of the parameter set.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <tuple>

#include "metadata/codec_hooks.h"
#include "platform/graphics/color.h"

namespace qm {

// What becomes of a frame before the next one is drawn. A file may also hold the undefined values 4 to 7.
enum class TIEGifDisposal : std::uint8_t { Unspecified, Keep, RestoreBackground, RestorePrevious };

struct GifParams {
    QString GIFVersion = QStringLiteral("GIF89a");
    int GIFImageIndex = 0;
    int GIFXPos = 0;  // of the frame on the logical screen
    int GIFYPos = 0;
    int GIFDelayTime = 0;  // in hundredths of a second
    bool GIFTransparent = false;
    TRGB GIFTranspColor{0, 0, 0};
    bool GIFInterlaced = false;
    int GIFWinWidth = 0;  // of the logical screen
    int GIFWinHeight = 0;
    TRGB GIFBackground{0, 0, 0};
    int GIFRatio = 0;  // the pixel aspect ratio byte
    QStringList GIFComments;
    TIEGifDisposal GIFDisposalMethod = TIEGifDisposal::RestoreBackground;
    GifLzwDecodeHook GIFLzwDecoder = IEGifLzwDecoder;
    GifLzwEncodeHook GIFLzwEncoder = IEGifLzwEncoder;
    int GIFImageCount = 0;

    // What AssignSaveOptions copies.
    static constexpr std::tuple SaveOptions{&GifParams::GIFInterlaced, &GifParams::GIFLzwDecoder,
                                            &GifParams::GIFLzwEncoder};
};

}  // namespace qm
