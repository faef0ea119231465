// The platform's icons as icon files and as bitmaps. An icon is a QImage here, and a null one is no icon.
#pragma once

class QImage;

namespace qm {

class TIEBitmap;
class TStream;

// Writes an icon file of one 32-bit image. Throws EInvalidGraphic for no icon.
void IconToIcoStream(TStream& stream, const QImage& icon);
// False in place of any exception.
bool IconToIcoStreamSafe(TStream& stream, const QImage& icon);

// The bitmap has an alpha channel afterwards only if the icon has transparency. For no icon it keeps its pixels.
void IconToBitmap(const QImage& icon, TIEBitmap& bitmap);

}  // namespace qm
