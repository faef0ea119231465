#include "formats/common/reading.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "imagecore/bitmap/staging.h"
#include "imagecore/library/settings.h"
#include "platform/arithmetic.h"
#include "platform/io/file_stream.h"

namespace qm {

void AbortOnFailure(TIEProgressState& progress, const std::function<void()>& body) {
    try {
        body();
    } catch (const ForeignInput& error) {
        progress.AbortAsForeign(error.Message());
    } catch (const EReadError& error) {
        progress.Abort(error.Message());
    } catch (const EWriteError& error) {
        progress.Abort(error.Message());
    } catch (const EOutOfMemory& error) {
        progress.Abort(error.Message());
    } catch (const std::bad_alloc&) {
        progress.Abort(EOutOfMemory().Message());
    }
}

QString NoPictureReason(int index) {
    return QString("The file holds no picture %1").arg(index);
}

Bytes PeekBytes(TStream& stream, std::size_t count) {
    const std::int64_t start = stream.GetPosition();
    Bytes bytes(count);
    bytes.resize(stream.Read(bytes));
    stream.SetPosition(start);
    return bytes;
}

std::int64_t RemainingBytes(TStream& stream) {
    return std::max<std::int64_t>(stream.GetSize() - stream.GetPosition(), 0);
}

bool TestContent(TStream& stream, const std::function<bool(ByteReader&)>& test) {
    ByteReader in(stream);
    bool passed = false;
    try {
        passed = test(in);
    } catch (const EReadError&) {
        // Not this format, then.
    }
    in.Seek(0);
    return passed;
}

int CountInFile(const QString& fileName, int (*count)(TStream&)) {
    try {
        TFileStream file(fileName);
        return count(file);
    } catch (const EStreamError&) {
        return 0;
    }
}

void RequirePlausiblePixelCount(double pixels, std::int64_t dataSize, double pixelsPerByte) {
    constexpr double kOrdinaryPixels = 4096 * 4096;
    const double limit = std::max(kOrdinaryPixels, static_cast<double>(dataSize) * pixelsPerByte);
    if (pixels > limit) throw CorruptInput("Impossible picture size");
}

void RequirePlausibleSize(QSize size, std::int64_t dataSize, double pixelsPerByte) {
    constexpr double kRowOverhead = 32;  // in pixels: even the narrowest row is padded, and costs a turn of a loop
    if (size.isEmpty()) throw CorruptInput("Impossible picture size");
    RequirePlausiblePixelCount(std::max<double>(size.width(), kRowOverhead) * size.height(), dataSize, pixelsPerByte);
}

void RequireAllowedSize(QSize size) {
    if (static_cast<double>(size.width()) * size.height() <= static_cast<double>(IEMaxImagePixels)) return;
    throw EPictureTooLarge(QString("The picture of %1 x %2 pixels is larger than the limit of %3 pixels")
                               .arg(size.width())
                               .arg(size.height())
                               .arg(IEMaxImagePixels));
}

QString DescribeSize(QSize size) {
    return QString("The picture of %1 x %2 pixels").arg(size.width()).arg(size.height());
}

bool FitsLoadBudget(double bytes) {
    return LoadBudget::Current().Fits(bytes);
}

void RequireAllowedBytes(double bytes, const QString& what) {
    LoadBudget::Current().Check(LoadPart::Decoding, bytes, what);
}

double PictureBytes(QSize size) {
    constexpr int kBytesPerPixel = 4;  // blue, green, red and opacity
    return static_cast<double>(size.width()) * size.height() * kBytesPerPixel;
}

double PictureBytes(QSize size, TIEPixelFormat format) {
    return static_cast<double>(size.width()) * size.height() * BitCountOf(format) / 8;
}

namespace {

// The picture that a reader reserved and has not made yet.
struct Reservation {
    const LoadBudget* Budget = nullptr;
    double Bytes = 0;
};
thread_local Reservation reserved;

void RequireSize(QSize size) {
    if (size.isEmpty()) throw CorruptInput("Impossible picture size");
    RequireAllowedSize(size);
}

// A new picture replaces the one that the load held, and its alpha channel, unless it is the one reserved for it.
void HoldPicture(QSize size, TIEPixelFormat format) {
    RequireSize(size);
    LoadBudget& budget = LoadBudget::Current();
    const double bytes = PictureBytes(size, format);
    const Reservation reservation = std::exchange(reserved, {});
    if (reservation.Budget == &budget && bytes <= reservation.Bytes) return;
    budget.Hold(LoadPart::Alpha, 0);
    budget.Hold(LoadPart::Picture, bytes, DescribeSize(size));
}

}  // namespace

void ReservePicture(QSize size, TIEPixelFormat format, bool withAlpha, const QString& what) {
    RequireSize(size);
    LoadBudget& budget = LoadBudget::Current();
    const QString subject = what.isEmpty() ? DescribeSize(size) : what;
    const double bytes = PictureBytes(size, format);
    reserved = {};
    budget.Hold(LoadPart::Alpha, 0);
    budget.Hold(LoadPart::Picture, bytes, subject);
    budget.Hold(LoadPart::Alpha, withAlpha ? static_cast<double>(size.width()) * size.height() : 0, subject);
    reserved = {&budget, bytes};
}

TIEBitmap NewPicture(QSize size, TIEPixelFormat format) {
    HoldPicture(size, format);
    return NewBitmap(size, format);
}

void AllocateImage(TIEBitmap& bitmap, QSize size, TIEPixelFormat format) {
    HoldPicture(size, format);
    bitmap.RemoveAlphaChannel();
    bitmap.AllocateOrThrow(size.width(), size.height(), format);
    bitmap.Full = false;
}

IndexedRowStore::IndexedRowStore(TIEBitmap& bitmap, QSize size, std::span<const TRGB> palette, bool keepIndexes)
    : bitmap_(bitmap) {
    AllocateImage(bitmap, size, keepIndexes ? ie8p : ie24RGB);
    std::copy_n(palette.begin(), std::min(palette.size(), palette_.size()), palette_.begin());
    if (keepIndexes) bitmap.SetPaletteColors(palette_);
}

void IndexedRowStore::Store(int y, ByteView indexes) {
    indexes = indexes.first(bitmap_.GetWidth());
    if (bitmap_.GetBitCount() == 8) {
        std::ranges::copy(indexes, bitmap_.GetScanLine(y));
    } else {
        std::ranges::transform(indexes, bitmap_.Row<TRGB>(y), [this](std::uint8_t index) { return palette_[index]; });
    }
}

TIEBitmap& BeginAlphaChannel(TIEBitmap& bitmap) {
    const QSize size = bitmap.GetSize();
    LoadBudget::Current().Hold(LoadPart::Alpha, static_cast<double>(size.width()) * size.height(),
                               DescribeSize(size) + " with its alpha channel");
    TIEBitmap& alpha = *bitmap.GetAlphaChannel();
    alpha.Full = false;
    return alpha;
}

void StoreRowWithAlpha(std::span<const TRGB32> pixels, int y, TIEBitmap& bitmap, TIEBitmap* alpha) {
    std::ranges::transform(pixels, bitmap.Row<TRGB>(y), [](TRGB32 pixel) { return TRGB{pixel.B, pixel.G, pixel.R}; });
    if (alpha) std::ranges::transform(pixels, alpha->GetScanLine(y), &TRGB32::A);
}

void DropOpaqueAlphaChannel(TIEBitmap& bitmap) {
    if (!bitmap.HasAlphaChannel()) return;
    TIEBitmap& alpha = *bitmap.GetAlphaChannel();
    alpha.UpdateFullFlag();
    if (alpha.Full) bitmap.RemoveAlphaChannel();
}

void SetPixelsPerMeter(TIOParamsVals& params, std::int64_t x, std::int64_t y) {
    const auto toDpi = [](std::int64_t pixelsPerMeter, int fallback) {
        const int dpi = Round(static_cast<double>(pixelsPerMeter) / 100 * 2.54);
        return dpi > 0 ? dpi : fallback;
    };
    params.SetDpiX(toDpi(x, IEDefaultDpiX));
    params.SetDpiY(toDpi(y, IEDefaultDpiY));
}

void SetDefaultResolution(TIOParamsVals& params) {
    params.SetDpiX(IEDefaultDpiX);
    params.SetDpiY(IEDefaultDpiY);
}

}  // namespace qm
