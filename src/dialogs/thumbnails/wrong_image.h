// The pictures that stand in for a file which cannot be read.
#pragma once

#include <QSize>
#include <QString>

#include "imagecore/bitmap/bitmap.h"

namespace qm {

// A sheet with an error mark, in the middle of a transparent picture of that size.
TIEBitmap ErrorPicture(QSize size);

// The desktop's icon for the file, or the error picture where it has none.
TIEBitmap WrongImageFor(const QString& fileName, QSize size);

}  // namespace qm
