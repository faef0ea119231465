#include "imagecore/mask/mask.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "imagecore/bitmap/limits.h"
#include "imagecore/bitmap/pixel_runs.h"
#include "imagecore/encoding/bits.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

// The first and the last selected pixel of a row; the first is beyond the last when there is none.
std::pair<int, int> SelectedExtent(const TIEMask& mask, int y) {
    const int pixelsPerByte = 8 / mask.GetBitsPerPixel();
    const ByteView row(mask.ScanLine(y), CeilDiv(mask.GetWidth(), pixelsPerByte));
    const auto isSet = [](std::uint8_t byte) { return byte != 0; };
    int first = static_cast<int>(std::find_if(row.begin(), row.end(), isSet) - row.begin()) * pixelsPerByte;
    if (first >= mask.GetWidth()) return {0, -1};
    int last = static_cast<int>(row.rend() - std::find_if(row.rbegin(), row.rend(), isSet)) * pixelsPerByte - 1;
    while (first <= last && !mask.IsPointInside(first, y)) ++first;
    while (first <= last && !mask.IsPointInside(last, y)) --last;
    return {first, last};
}

bool IsRowFull(const TIEMask& mask, int y) {
    const std::uint8_t* row = mask.ScanLine(y);
    const int bits = mask.GetWidth() * mask.GetBitsPerPixel();
    if (!std::all_of(row, row + bits / 8, [](std::uint8_t byte) { return byte == 255; })) return false;
    return bits % 8 == 0 || (row[bits / 8] | 0xFF >> bits % 8) == 255;
}

// Makes the box [first, last] fit 0..size - 1 after the move, by cutting the box or by shortening the move.
void FitMove(int& first, int& last, int& offset, int size, bool cutBox) {
    if (!cutBox) {
        offset = std::clamp(offset, -first, size - 1 - last);
        return;
    }
    const int limited = std::clamp(offset, -size, size);
    first = std::max(first, -limited);
    last = std::min(last, size - 1 - limited);
}

}  // namespace

void IEExtendBox(int x, int y, int& x1, int& y1, int& x2, int& y2, int width, int height) {
    x1 = IEClampInt(std::min(x1, x), 0, width - 1);
    y1 = IEClampInt(std::min(y1, y), 0, height - 1);
    x2 = IEClampInt(std::max(x2, x), 0, width - 1);
    y2 = IEClampInt(std::max(y2, y), 0, height - 1);
}

void TIEMask::AllocateBits(int width, int height, int bitsPerPixel) {
    FreeBits();
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (bitsPerPixel != 1 && bitsPerPixel != 8) return;
    const std::int64_t rowLength = IERowLength(width, bitsPerPixel);
    if (rowLength > std::numeric_limits<int>::max() / 8) throw EOutOfMemory();
    try {
        bits_.resize(rowLength * height);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
    width_ = width;
    height_ = height;
    bitsPerPixel_ = bitsPerPixel;
    rowLength_ = static_cast<int>(rowLength);
}

void TIEMask::FreeBits() {
    *this = {};
}

void TIEMask::Resize(int width, int height) {
    if (width == width_ && height == height_) return;
    TIEMask resized;
    resized.AllocateBits(width, height, bitsPerPixel_);
    const int keptBits = std::min(width_, resized.width_) * bitsPerPixel_;
    for (int y = 0; y < std::min(height_, resized.height_); ++y)
        IECopyBitsBlock(resized.ScanLine(y), ScanLine(y), 0, 0, keptBits);

    NoteWrite(width <= width_ && height <= height_);
    width_ = resized.width_;
    height_ = resized.height_;
    rowLength_ = resized.rowLength_;
    bits_ = std::move(resized.bits_);
    ClampBox();
}

int TIEMask::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return bitsPerPixel_ == 1 ? IETestRowBit(ScanLine(y), x) : ScanLine(y)[x];
}

void TIEMask::SetPixel(int x, int y, int value) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    if (bitsPerPixel_ == 1) {
        IEPutRowBit(ScanLine(y), x, value != 0);
        NoteWrite(value != 0);
    } else {
        ScanLine(y)[x] = static_cast<std::uint8_t>(value);
        NoteWrite(value == 255);
    }
    if (value != 0) IEExtendBox(x, y, BoxX1, BoxY1, BoxX2, BoxY2, width_, height_);
}

int TIEMask::FillRowSpan(int value, int x1, int x2, int y) {
    x1 = std::max(x1, 0);
    x2 = std::min(x2, width_ - 1);
    if (y < 0 || y >= height_ || x2 < x1) return 0;
    const int count = x2 - x1 + 1;
    if (bitsPerPixel_ == 1) {
        FillBits(ScanLine(y), x1, count, value == 1);
        NoteWrite(value == 1);
    } else {
        std::memset(ScanLine(y) + x1, value, count);
        NoteWrite(value == 255);
    }
    return count;
}

void TIEMask::Fill(int value) {
    std::ranges::fill(bits_, static_cast<std::uint8_t>(value));
    IsFull = value == 255;
}

void TIEMask::Clear() {
    Fill(0);
    ResetBox();
}

void TIEMask::ResetBox() {
    BoxX1 = BoxY1 = kEmptyBox;
    BoxX2 = BoxY2 = 0;
}

void TIEMask::ClampBox() {
    if (IsEmpty() || bits_.empty()) return ResetBox();
    BoxX1 = std::clamp(BoxX1, 0, width_ - 1);
    BoxX2 = std::clamp(BoxX2, 0, width_ - 1);
    BoxY1 = std::clamp(BoxY1, 0, height_ - 1);
    BoxY2 = std::clamp(BoxY2, 0, height_ - 1);
}

void TIEMask::SyncBoundingBox() {
    ResetBox();
    for (int y = 0; y < height_; ++y) {
        const auto [first, last] = SelectedExtent(*this, y);
        if (first > last) continue;
        IEExtendBox(first, y, BoxX1, BoxY1, BoxX2, BoxY2, width_, height_);
        IEExtendBox(last, y, BoxX1, BoxY1, BoxX2, BoxY2, width_, height_);
    }
}

void TIEMask::CheckFull() {
    IsFull = true;
    for (int y = 0; y < height_ && IsFull; ++y) IsFull = IsRowFull(*this, y);
}

void TIEMask::Translate(int& dx, int& dy, bool cutBox) {
    ClampBox();
    if (IsEmpty()) SyncBoundingBox();
    if (IsEmpty()) return;
    FitMove(BoxX1, BoxX2, dx, width_, cutBox);
    FitMove(BoxY1, BoxY2, dy, height_, cutBox);
    if (dx == 0 && dy == 0) return;
    if (BoxX2 < BoxX1 || BoxY2 < BoxY1) return Clear();

    const TIEMask before = *this;
    Fill(0);
    for (int y = BoxY1; y <= BoxY2; ++y) {
        IECopyBitsBlock(ScanLine(y + dy), before.ScanLine(y), (BoxX1 + dx) * bitsPerPixel_, BoxX1 * bitsPerPixel_,
                        (BoxX2 - BoxX1 + 1) * bitsPerPixel_);
    }
    BoxX1 += dx;
    BoxX2 += dx;
    BoxY1 += dy;
    BoxY2 += dy;
}

void TIEMask::Invert(int value) {
    if (IsEmpty()) return;
    IsFull = false;
    for (int y = 0; y < height_; ++y) {
        std::uint8_t* row = ScanLine(y);
        if (bitsPerPixel_ == 8) {
            for (std::uint8_t& level : std::span(row, width_))
                level = level != 0 ? 0 : static_cast<std::uint8_t>(value);
        } else {
            IEInvertBytes(row, rowLength_);
            const int firstCleared = value != 0 ? width_ : 0;
            FillBits(row, firstCleared, rowLength_ * 8 - firstCleared, false);
        }
    }
    SyncBoundingBox();
}

}  // namespace qm
