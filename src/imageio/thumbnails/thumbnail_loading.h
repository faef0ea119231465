// Reading a picture file, or one of its frames, no larger than a thumbnail needs it. Any thread may do so.
#pragma once

#include <QSize>
#include <QString>
#include <memory>
#include <optional>

#include "imagecore/bitmap/bitmap.h"
#include "metadata/io_params.h"

namespace qm {

class TLumivexIO;

// A file, or one frame of it, which is written "name::number".
struct PictureSource {
    QString FileName;
    std::optional<int> Frame;

    // The name of an existing file stands for that file, whatever it contains.
    static PictureSource Parse(const QString& text);
    QString ToString() const;
};

struct ThumbnailRequest {
    PictureSource Source;
    QSize ThumbSize;
    bool Reduced = false;  // only a thumbnail will be kept, so a reader may deliver less than the whole picture
    TColor Background = clWhite;
    bool AutoAdjustDPI = false;
    bool FilteredAdjustDPI = false;
};

struct LoadedPicture {
    bool Failed = true;
    TIEBitmap Bitmap;
    std::unique_ptr<TIOParamsVals> Params = std::make_unique<TIOParamsVals>();
    TColor Background = clWhite;
    std::optional<int> FrameDelay;  // in milliseconds
};

// `io` keeps a video file open for its next frame.
LoadedPicture LoadPicture(TLumivexIO& io, const ThumbnailRequest& request);

// Like FileFrameCount, but the content counts before the extension, and the answer is safe to make a list of.
int CountFramesOfFile(const QString& fileName);

// The picture fitted into `box`, with its alpha channel; nothing when it has that size already.
// Only ie1g and ie24RGB pictures are filtered.
std::optional<TIEBitmap> MakeThumbnail(const TIEBitmap& picture, QSize box);

}  // namespace qm
