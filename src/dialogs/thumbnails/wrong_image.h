// The picture that stands in for a file which cannot be read.
#pragma once

#include <QSize>
#include <QString>

#include "imagecore/bitmap/bitmap.h"

namespace qm {

// The desktop's icon for the file, or ours where it has none, in the middle of a transparent picture of that size.
TIEBitmap WrongImageFor(const QString& fileName, QSize size);

}  // namespace qm
