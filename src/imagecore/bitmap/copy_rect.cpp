// Exact copies of rectangles and selections between bitmaps.
#include <algorithm>
#include <cstring>
#include <optional>

#include "imagecore/bitmap/bitmap.h"
#include "imagecore/bitmap/bitmap_rows.h"
#include "imagecore/bitmap/pixel_runs.h"
#include "imagecore/mask/mask.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

// A run of pixels along one axis, as it lies in the source and in the destination.
struct Run {
    int from;
    int to;
    int length;

    Run ClippedTo(int sourceSize, int destSize) const {
        const std::int64_t skipped = -std::min<std::int64_t>({from, to, 0});
        const std::int64_t end =
            std::min<std::int64_t>({length, std::int64_t{sourceSize} - from, std::int64_t{destSize} - to});
        if (end <= skipped) return {};
        return {ClampInt(from + skipped), ClampInt(to + skipped), ClampInt(end - skipped)};
    }
};

struct Transfer {
    Run columns;
    Run rows;

    std::optional<Transfer> ClippedTo(const TIEBitmap& source, const TIEBitmap& dest) const {
        const Transfer clipped{columns.ClippedTo(source.GetWidth(), dest.GetWidth()),
                               rows.ClippedTo(source.GetHeight(), dest.GetHeight())};
        if (source.IsEmpty() || dest.IsEmpty() || clipped.columns.length == 0 || clipped.rows.length == 0) return {};
        return clipped;
    }
};

// Calls `copyRow(destRow, sourceRow)` for each row. Inside one bitmap no row is overwritten before it was read.
template <class CopyRow>
void ForEachRow(const TIEBitmap& source, TIEBitmap& dest, Run rows, CopyRow copyRow) {
    if (&source != &dest) {
        for (int i = 0; i < rows.length; ++i) copyRow(dest.GetScanLine(rows.to + i), source.GetScanLine(rows.from + i));
        return;
    }
    Bytes saved(source.GetRowLen());
    for (int done = 0; done < rows.length; ++done) {
        const int i = rows.to > rows.from ? rows.length - 1 - done : done;
        std::memcpy(saved.data(), source.GetScanLine(rows.from + i), saved.size());
        copyRow(dest.GetScanLine(rows.to + i), saved.data());
    }
}

bool AllocateForSelection(const TIEBitmap& source, TIEBitmap& dest, const TIEMask& mask) {
    if (mask.IsEmpty()) return false;
    dest.AllocateOrThrow(mask.BoxX2 - mask.BoxX1 + 1, mask.BoxY2 - mask.BoxY1 + 1, source.GetPixelFormat());
    source.CopyPaletteTo(dest);
    return true;
}

}  // namespace

void TIEBitmap::CopyRectTo(TIEBitmap& dest, int srcX, int srcY, int dstX, int dstY, int width, int height) const {
    const auto transfer = Transfer{{srcX, dstX, width}, {srcY, dstY, height}}.ClippedTo(*this, dest);
    if (!transfer) return;
    const Run columns = transfer->columns;

    if (GetPixelFormat() == dest.GetPixelFormat()) {
        const int bits = GetBitCount();
        ForEachRow(*this, dest, transfer->rows, [&](std::uint8_t* to, const std::uint8_t* from) {
            IECopyBitsBlock(to, from, columns.to * bits, columns.from * bits, columns.length * bits);
        });
    } else if (GetPixelFormat() == ie1g && dest.GetPixelFormat() == ie24RGB) {
        for (int i = 0; i < transfer->rows.length; ++i) {
            const std::span colors(dest.Row<TRGB>(transfer->rows.to + i) + columns.to, columns.length);
            ReadRowRGB(*this, transfer->rows.from + i, colors, columns.from);
        }
    }
}

void TIEBitmap::MergeAlphaRectTo(TIEBitmap& dest, int srcX, int srcY, int dstX, int dstY, int width, int height) const {
    TIEBitmap* destAlpha = dest.GetAlphaChannel();
    if (!destAlpha || destAlpha->GetPixelFormat() != ie8g) return;
    const auto transfer = Transfer{{srcX, dstX, width}, {srcY, dstY, height}}.ClippedTo(*this, *destAlpha);
    if (!transfer) return;
    const Run columns = transfer->columns;
    const Run rows = transfer->rows;

    const TIEBitmap* alpha = GetMatchingAlphaChannel();
    if (!alpha)
        return destAlpha->FillRect(columns.to, rows.to, columns.to + columns.length - 1, rows.to + rows.length - 1,
                                   255);
    ForEachRow(*alpha, *destAlpha, rows, [&](std::uint8_t* to, const std::uint8_t* from) {
        for (int i = 0; i < columns.length; ++i)
            to[columns.to + i] = std::max(to[columns.to + i], from[columns.from + i]);
    });
}

void TIEBitmap::CopySelectionTo(TIEBitmap& dest, const TIEMask& mask) const {
    // The box holds every selected pixel, so copying it is all there is to do.
    if (AllocateForSelection(*this, dest, mask))
        CopyRectTo(dest, mask.BoxX1, mask.BoxY1, 0, 0, dest.GetWidth(), dest.GetHeight());
}

void TIEBitmap::CopySelectionToFilled(TIEBitmap& dest, const TIEMask& mask, TColor background) const {
    if (!AllocateForSelection(*this, dest, mask)) return;
    dest.Fill(background);
    dest.Full = false;
    mask.CopySelectedPixels(dest, *this, true, false, false);
}

}  // namespace qm
