#include "platform/graphics/platform_bitmap.h"

#include <climits>
#include <cstdlib>

#include "platform/arithmetic.h"
#include "platform/graphics/canvas.h"

namespace qm {
namespace {

constexpr std::size_t kSlack = 128;  // vector loops may read a little past the last row

std::vector<TRGB> GrayRamp(TPixelFormat format) {
    std::vector<TRGB> ramp(format <= pf8bit ? 1 << BitsPerPixel(format) : 0);
    for (std::size_t i = 0; i < ramp.size(); ++i) {
        const auto level = static_cast<std::uint8_t>(i * 255 / (ramp.size() - 1));
        ramp[i] = {level, level, level};
    }
    return ramp;
}

// Qt has no 4-bit format; such a bitmap is shown to it as an 8-bit copy.
QImage::Format QtFormat(const TBitmap& bitmap) {
    switch (bitmap.GetPixelFormat()) {
        case pf1bit: return QImage::Format_Mono;
        case pf4bit: return QImage::Format_Indexed8;
        case pf8bit: return bitmap.HasGrayPalette() ? QImage::Format_Grayscale8 : QImage::Format_Indexed8;
        case pf15bit: return QImage::Format_RGB555;
        case pf16bit: return QImage::Format_RGB16;
        case pf24bit: return QImage::Format_BGR888;
        case pf32bit: break;
    }
    return QImage::Format_RGB32;
}

QList<QRgb> ColorTable(std::span<const TRGB> palette) {
    QList<QRgb> table;
    for (const TRGB entry : palette) table.append(qRgb(entry.R, entry.G, entry.B));
    return table;
}

// Where pixel x of a row of 1, 4 or 8 bits lies.
struct IndexPlace {
    IndexPlace(int x, int bits)
        : Byte(x / (8 / bits)), Shift(8 - bits - x % (8 / bits) * bits), Mask((1 << bits) - 1) {}

    int Get(const std::uint8_t* row) const { return row[Byte] >> Shift & Mask; }
    void Set(std::uint8_t* row, int index) const { row[Byte] = (row[Byte] & ~(Mask << Shift)) | index << Shift; }

    int Byte;
    int Shift;
    int Mask;
};

int NearestEntry(std::span<const TRGB> palette, TRGB color) {
    const auto distance = [color](TRGB entry) {
        const int red = entry.R - color.R;
        const int green = entry.G - color.G;
        const int blue = entry.B - color.B;
        return red * red + green * green + blue * blue;
    };
    return static_cast<int>(std::ranges::min_element(palette, {}, distance) - palette.begin());
}

// A pixel that already has its colour keeps its index, since a palette may hold a colour twice.
void PutIndexes(std::span<const TRGB> colors, std::span<const TRGB> palette, int bits, std::uint8_t* row, int x) {
    TRGB lastColor = palette.front();
    int lastIndex = 0;
    for (const TRGB color : colors) {
        const IndexPlace place(x++, bits);
        if (palette[place.Get(row)] == color) continue;
        if (color != lastColor) lastIndex = NearestEntry(palette, color);
        lastColor = color;
        place.Set(row, lastIndex);
    }
}

}  // namespace

int BitsPerPixel(TPixelFormat format) {
    constexpr int kBits[] = {0, 1, 4, 8, 16, 16, 24, 32};
    return kBits[format];
}

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int width, int height, TPixelFormat format) {
    Allocate(width, height, format);
}

TBitmap::TBitmap(const QImage& image, TPixelFormat format) : TBitmap(image.width(), image.height(), format) {
    PutImage({}, image);
}

TBitmap::TBitmap(const TBitmap& other) : TBitmap(other.GetWidth(), other.GetHeight(), other.GetPixelFormat()) {
    raster_.Palette = other.raster_.Palette;
    if (!IsEmpty()) std::copy_n(other.GetScanLine(0), CheckedSize(GetRowLen(), GetHeight()), GetScanLine(0));
}

TBitmap::TBitmap(TBitmap&& other) noexcept : raster_(std::exchange(other.raster_, {})) {}

TBitmap& TBitmap::operator=(TBitmap other) noexcept {
    std::swap(raster_, other.raster_);
    return *this;
}

TBitmap::~TBitmap() = default;

void TBitmap::Allocate(int width, int height, TPixelFormat format) {
    Raster fresh{.Width = std::max(width, 0), .Height = std::max(height, 0), .Format = format};
    const std::int64_t rowLen = CeilDiv(std::int64_t{fresh.Width} * BitsPerPixel(format), 32) * 4;
    if (rowLen > INT_MAX) throw EOutOfMemory();
    fresh.RowLen = static_cast<int>(rowLen);
    fresh.Palette = GrayRamp(format);

    if (const std::size_t size = CheckedSize(rowLen, fresh.Height); size > 0) {
        fresh.Pixels.reset(static_cast<std::uint8_t*>(std::calloc(size + kSlack, 1)));
        if (!fresh.Pixels) throw EOutOfMemory();
    }
    raster_ = std::move(fresh);
}

void TBitmap::SetSize(int width, int height) {
    if (QSize(width, height) == GetSize()) return;
    TBitmap resized(width, height, GetPixelFormat());
    resized.raster_.Palette = raster_.Palette;

    if (!resized.IsEmpty()) {
        const int bits = GetBitCount();
        const int white = bits <= 8 ? NearestEntry(GetPalette(), {255, 255, 255}) * (255 / ((1 << bits) - 1)) : 255;
        std::fill_n(resized.GetScanLine(0), CheckedSize(resized.GetRowLen(), height), white);

        const int keptWidth = std::min(width, GetWidth());
        const std::size_t wholeBytes = CheckedSize(keptWidth, bits) / 8;
        for (int y = 0; keptWidth > 0 && y < std::min(height, GetHeight()); ++y) {
            std::copy_n(GetScanLine(y), wholeBytes, resized.GetScanLine(y));
            for (auto x = static_cast<int>(wholeBytes * 8 / bits); x < keptWidth; ++x) {
                const IndexPlace place(x, bits);
                place.Set(resized.GetScanLine(y), place.Get(GetScanLine(y)));
            }
        }
    }
    *this = std::move(resized);
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
    if (format == GetPixelFormat()) return;
    TBitmap converted(GetWidth(), GetHeight(), format);
    if (GetPixelFormat() < format && format <= pf8bit) converted.SetPalette(GetPalette());
    converted.PutImage({}, GetImage());
    *this = std::move(converted);
}

void TBitmap::SetPalette(std::span<const TRGB> palette) {
    std::vector<TRGB> entries(palette.begin(), palette.end());
    entries.resize(raster_.Palette.size());
    std::ranges::copy(entries, raster_.Palette.begin());
}

bool TBitmap::HasGrayPalette() const {
    return !raster_.Palette.empty() && raster_.Palette == GrayRamp(GetPixelFormat());
}

QImage TBitmap::GetImage() const {
    if (IsEmpty()) return {};
    const QImage::Format format = QtFormat(*this);
    QImage image(GetScanLine(0), GetWidth(), GetHeight(), GetRowLen(), format);
    if (GetPixelFormat() == pf4bit) {
        image = QImage(GetSize(), format);
        if (image.isNull()) throw EOutOfMemory();
        for (int y = 0; y < GetHeight(); ++y) {
            std::uint8_t* row = image.scanLine(y);
            for (int x = 0; x < GetWidth(); ++x) row[x] = IndexPlace(x, 4).Get(GetScanLine(y));
        }
    }
    if (format == QImage::Format_Mono || format == QImage::Format_Indexed8)
        image.setColorTable(ColorTable(GetPalette()));
    return image;
}

void TBitmap::PutImage(QPoint position, const QImage& image) {
    const QRect area = QRect(position, image.size()) & QRect({}, GetSize());
    if (area.isEmpty()) return;

    const bool indexed = GetPixelFormat() <= pf8bit;
    const QImage source = image.convertToFormat(indexed ? QImage::Format_BGR888 : QtFormat(*this));
    if (source.isNull()) throw EOutOfMemory();

    const std::size_t pixelSize = source.depth() / 8;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const std::uint8_t* from = source.constScanLine(y - position.y()) + (area.x() - position.x()) * pixelSize;
        if (indexed) {
            const std::span colors(reinterpret_cast<const TRGB*>(from), area.width());
            PutIndexes(colors, GetPalette(), GetBitCount(), GetScanLine(y), area.x());
        } else {
            std::memmove(GetScanLine(y) + area.x() * pixelSize, from, area.width() * pixelSize);
        }
    }
}

TCanvas& TBitmap::GetCanvas() {
    if (!canvas_) canvas_ = std::make_unique<TCanvas>(*this);
    return *canvas_;
}

QImage* TBitmap::PaintSurface() {
    const QImage::Format format = QtFormat(*this);
    if (IsEmpty() || format == QImage::Format_Mono || format == QImage::Format_Indexed8) return nullptr;
    if (raster_.Surface.format() != format) {
        raster_.Surface = QImage(GetScanLine(0), GetWidth(), GetHeight(), GetRowLen(), format);
    }
    return &raster_.Surface;
}

}  // namespace qm
