// A picture stored as drawing commands, in the published formats [MS-WMF] or [MS-EMF].
#pragma once

#include <QDeadlineTimer>
#include <QImage>

#include "imageio/metafile/records.h"
#include "platform/graphics/color.h"

namespace qm {

class TStream;

class TMetafile {
public:
    // Tells the two formats apart by content. Throws EReadError for neither, and for a file that is cut short.
    static TMetafile Read(TStream& stream);

    bool IsEnhanced() const { return contents_.Enhanced; }
    // At 96 dots per inch. Empty when the file names no size.
    QSize GetSize() const { return contents_.Size; }

    // Stretched to `size`. Nothing is anti-aliased, so a pixel is either drawn or exactly the background.
    // Records that are unknown or damaged are passed over. Throws EOutOfMemory, and CorruptInput when the deadline has
    // passed: a few bytes can ask for the whole of a huge picture to be painted, again and again. A load gives it its
    // own deadline, which holds for all of its plays together.
    QImage Render(QSize size, TColor background, QDeadlineTimer deadline) const;

private:
    metafile::Contents contents_;
};

}  // namespace qm
