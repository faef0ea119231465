// How a bitmap chooses its location, gets its rows there and moves between locations.
#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "imagecore/bitmap/bitmap.h"
#include "imagecore/bitmap/bitmap_rows.h"
#include "imagecore/bitmap/conversion.h"
#include "imagecore/bitmap/platform_bitmaps.h"
#include "imagecore/bitmap/row_store.h"
#include "imagecore/encoding/bits.h"
#include "imagecore/library/settings.h"
#include "platform/errors.h"
#include "platform/system_info.h"

namespace qm {
namespace {

constexpr int kPlatformRowAlignment = 32;

std::int64_t TotalMemory() {
    static const std::int64_t total = IEGetPhysicalMemory(false);
    return total;
}

// Memory falls back from one block to several, and from those to a file.
std::unique_ptr<RowStore> AllocateRows(const RowLayout& layout, TIELocation location, const BitmapSettings& settings) {
    const std::int64_t excess = layout.Size() - std::max<std::int64_t>(settings.MemoryThreshold, 0);
    std::unique_ptr<RowStore> rows;
    if (excess > 0 || (excess == 0 && location == ieTempFile)) rows = AllocateFileRows(layout);
    if (!rows) rows = AllocateMemoryBlock(layout, settings.AllocationMode);
    if (!rows && IEFallbackToBlocks) rows = AllocateBlocks(layout);
    if (!rows && IEFallbackToTempFile) rows = AllocateFileRows(layout);
    return rows;
}

TIEPixelFormat NearestPlatformFormat(TIEPixelFormat format) {
    if (PlatformFormatOf(format)) return format;
    return format == ie16g ? ie8g : ie24RGB;
}

// Every getter of an 8-bit platform bitmap comes through here, hence the raw comparison.
bool SamePalette(std::span<const TRGB> a, std::span<const TRGB> b) {
    return a.size() == b.size() && !a.empty() && std::memcmp(a.data(), b.data(), a.size_bytes()) == 0;
}

}  // namespace

std::int64_t BitmapSettings::DefaultMemoryThreshold() {
    if (IEMemoryThresholdOverride != -1) return IEMemoryThresholdOverride;
    return TotalMemory() > 0 ? static_cast<std::int64_t>(static_cast<double>(TotalMemory()) / 1.3) : 32 << 20;
}

TIEBitmap::RasterShape TIEBitmap::ShapeOf(int width, int height, TIEPixelFormat format, int rowAlignment) {
    const int bitCount = BitCountOf(format);
    const auto rowLen = static_cast<int>(IERowLength(width, bitCount, rowAlignment));
    return {width, height, format, bitCount, ChannelCountOf(format), rowLen};
}

bool TIEBitmap::Allocate(int width, int height, TIEPixelFormat format) {
    if (!needsAllocation_ && !IsEmpty() && width == shape_.width && height == shape_.height &&
        format == shape_.format) {
        return true;
    }
    needsAllocation_ = false;
    Full = false;
    alpha_.reset();
    rows_.reset();
    palette_.clear();
    // The platform bitmap itself stays, since callers may hold it or its canvas.
    if (platform_) *platform_ = TBitmap();
    if (AllocateStorage(width, height, format)) return true;

    if (!platform_ || ownedPlatform_) FreeImage();
    shape_ = {.format = format};
    return false;
}

void TIEBitmap::AllocateOrThrow(int width, int height, TIEPixelFormat format) {
    if (!Allocate(width, height, format) && width > 0 && height > 0 && format != ieNone) throw EOutOfMemory();
}

bool TIEBitmap::AllocateStorage(int width, int height, TIEPixelFormat format) {
    if (width < 1 || height < 1 || BitCountOf(format) == 0) return false;
    // Row code counts the bits of a row in an int.
    if (std::int64_t{width} * BitCountOf(format) + rowAlignment_ > std::numeric_limits<int>::max()) return false;

    if (format == ie8p) palette_.assign(kPaletteEntries, TRGB{});
    if (location_ == ieTBitmap) {
        rowAlignment_ = kPlatformRowAlignment;
        shape_ = ShapeOf(width, height, format == ie16g ? ie8g : format, rowAlignment_);
        return AllocatePlatformStorage();
    }
    shape_ = ShapeOf(width, height, format, rowAlignment_);
    rows_ = AllocateRows({shape_.rowLen, height, topDown_}, location_, *this);
    if (rows_) location_ = rows_->File() ? ieTempFile : ieMemory;
    return rows_ != nullptr;
}

bool TIEBitmap::AllocatePlatformStorage() {
    const auto format = PlatformFormatOf(shape_.format);
    const std::int64_t size = std::int64_t{shape_.rowLen} * shape_.height;
    if (!format || (TotalMemory() > 0 && size > TotalMemory())) return false;
    try {
        PlatformBitmap().Allocate(shape_.width, shape_.height, *format);
    } catch (const EOutOfMemory&) {
        return false;
    }
    SyncPaletteToTBitmap();
    return true;
}

TBitmap& TIEBitmap::PlatformBitmap() {
    if (!platform_) {
        ownedPlatform_ = std::make_unique<TBitmap>(0, 0, PlatformFormatOf(shape_.format).value_or(pf24bit));
        platform_ = ownedPlatform_.get();
    }
    return *platform_;
}

void TIEBitmap::FreeImage(bool freeAlpha) {
    if (freeAlpha) alpha_.reset();
    rows_.reset();
    platform_ = nullptr;
    ownedPlatform_.reset();
    palette_.clear();
    shape_ = {.format = shape_.format};
    Full = false;
}

void TIEBitmap::MoveStorageTo(TIEBitmap& dest) noexcept {
    if (&dest == this) return;
    dest.shape_ = std::exchange(shape_, {});
    dest.palette_ = std::exchange(palette_, {});
    dest.rows_ = std::move(rows_);
    dest.platform_ = std::exchange(platform_, nullptr);
    dest.ownedPlatform_ = std::move(ownedPlatform_);
    dest.location_ = location_;
    dest.rowAlignment_ = rowAlignment_;
    dest.isAlpha_ = isAlpha_;
    dest.topDown_ = topDown_;
    dest.needsAllocation_ = std::exchange(needsAllocation_, true);
    dest.Full = std::exchange(Full, false);
    dest.BWConversion = BWConversion;
    dest.AllocationMode = AllocationMode;
    dest.alpha_ = std::move(alpha_);
}

TIEBitmap TIEBitmap::Sibling() const {
    TIEBitmap sibling;
    static_cast<BitmapSettings&>(sibling) = *this;
    static_cast<DisplaySettings&>(sibling) = *this;
    sibling.location_ = location_;
    sibling.rowAlignment_ = rowAlignment_;
    sibling.isAlpha_ = isAlpha_;
    sibling.topDown_ = topDown_;
    return sibling;
}

TIEBitmap TIEBitmap::SiblingFor(TIEPixelFormat format) const {
    TIEBitmap sibling = Sibling();
    if (location_ == ieTBitmap && format != ieNone && !PlatformFormatOf(format)) sibling.location_ = ieMemory;
    return sibling;
}

void TIEBitmap::TakeImage(TIEBitmap&& sibling) noexcept {
    if (platform_ && sibling.location_ == ieTBitmap) {
        *platform_ = sibling.platform_ ? std::move(*sibling.platform_) : TBitmap();
    } else {
        platform_ = std::exchange(sibling.platform_, nullptr);
        ownedPlatform_ = std::move(sibling.ownedPlatform_);
    }
    rows_ = std::move(sibling.rows_);
    shape_ = std::exchange(sibling.shape_, {});
    palette_ = std::exchange(sibling.palette_, {});
    location_ = sibling.location_;
    rowAlignment_ = sibling.rowAlignment_;
    PaletteColors = sibling.PaletteColors;
    Full = false;
    needsAllocation_ = false;
}

void TIEBitmap::SetLocation(TIELocation location) {
    if (location == location_) return;
    const TIEPixelFormat format = GetPixelFormat();
    const bool converts = location == ieTBitmap && format != ieNone && !PlatformFormatOf(format);
    TIEBitmap moved = Sibling();
    moved.location_ = location;
    const bool allocated =
        moved.Allocate(shape_.width, shape_.height, converts ? NearestPlatformFormat(format) : format);
    if (!IsEmpty()) {
        if (!allocated) return;
        if (converts) {
            ConvertPixels(*this, moved);
        } else {
            CopyRows(*this, moved);
            CopyPaletteTo(moved);
        }
    }
    TakeImage(std::move(moved));
}

TBitmap& TIEBitmap::GetTBitmap() {
    SetLocation(ieTBitmap);
    if (location_ != ieTBitmap) throw EOutOfMemory();
    return PlatformBitmap();
}

TCanvas& TIEBitmap::GetCanvas() {
    return GetTBitmap().GetCanvas();
}

void TIEBitmap::EncapsulateTBitmap(TBitmap* bitmap, bool freeOld) {
    if (bitmap && bitmap == ownedPlatform_.get()) return;
    if (freeOld) FreeImage();
    if (!bitmap) return;
    rows_.reset();
    ownedPlatform_.reset();
    platform_ = bitmap;
    location_ = ieTBitmap;
    rowAlignment_ = kPlatformRowAlignment;
    SyncFromTBitmap();
}

void TIEBitmap::EncapsulateMemory(void* data, int width, int height, TIEPixelFormat format, bool freeOld,
                                  bool topDown) {
    if (freeOld) FreeImage();
    if (!data) return;
    platform_ = nullptr;
    ownedPlatform_.reset();
    location_ = ieMemory;
    topDown_ = topDown;
    shape_ = ShapeOf(width, height, format, rowAlignment_);
    rows_ = BorrowRows({shape_.rowLen, height, topDown}, static_cast<std::uint8_t*>(data));
    if (format == ie8p && palette_.empty()) palette_.resize(kPaletteEntries);
}

TIEPixelFormat TIEBitmap::PlatformFormatAsRead() const {
    switch (platform_->GetPixelFormat()) {
        case pf1bit: return ie1g;
        case pf24bit: return ie24RGB;
        case pf32bit: return ie32RGB;
        case pf8bit: {
            // A palette picture stays one even if its own palette happens to be the grey ramp.
            const std::span<const TRGB> palette = platform_->GetPalette();
            if (!isAlpha_ && shape_.format == ie8p && SamePalette(palette_, palette)) return ie8p;
            return isAlpha_ || SamePalette(kGrayRamp, palette) ? ie8g : ie8p;
        }
        default: return ieNone;
    }
}

TIEBitmap::RasterShape TIEBitmap::PlatformShape() const {
    const TIEPixelFormat format = PlatformFormatAsRead();
    if (format == ieNone) return {};
    const int width = platform_->GetWidth();
    const int height = platform_->GetHeight();
    if (width == shape_.width && height == shape_.height && format == shape_.format) return shape_;
    return ShapeOf(width, height, format, kPlatformRowAlignment);
}

// This writes only when something has changed, so several threads may call it at once.
void TIEBitmap::SyncFromTBitmap() {
    if (!platform_) return;
    // Its rows are too short to pass for 24-bit ones.
    if (PlatformFormatAsRead() == ieNone) platform_->SetPixelFormat(pf24bit);
    const RasterShape shape = PlatformShape();
    if (shape.format == ie8p && !SamePalette(palette_, platform_->GetPalette())) {
        palette_.assign(platform_->GetPalette().begin(), platform_->GetPalette().end());
    }

    const int width = shape.width;
    const int height = shape.height;
    if (width == shape_.width && height == shape_.height && shape.format == shape_.format) return;
    shape_ = shape;
    if (alpha_ && (alpha_->GetWidth() != width || alpha_->GetHeight() != height)) {
        alpha_->Allocate(width, height, ie8g);
        alpha_->Fill(255);
    }
}

void TIEBitmap::SyncPaletteToTBitmap() {
    if (!platform_ || shape_.format != ie8p) return;
    palette_.resize(kPaletteEntries);
    platform_->SetPalette(palette_);
}

std::uint8_t* TIEBitmap::RowAddress(int row, TIEDataAccess access, bool lock) const {
    if (platform_) return platform_->GetScanLine(row);
    if (!rows_) return nullptr;
    return lock ? rows_->LockRow(row, access) : rows_->Row(row, access);
}

std::uint8_t* TIEBitmap::GetScanLine(int row) {
    return RowAddress(row, Access, false);
}

const std::uint8_t* TIEBitmap::GetScanLine(int row) const {
    return RowAddress(row, {iedRead}, false);
}

std::uint8_t* TIEBitmap::GetScanLineLocked(int row) {
    return RowAddress(row, Access, true);
}

const std::uint8_t* TIEBitmap::GetScanLineLocked(int row) const {
    return RowAddress(row, {iedRead}, true);
}

void TIEBitmap::UnlockScanLine(int row) const noexcept {
    if (rows_) rows_->UnlockRow(row);
}

void TIEBitmap::FreeMappedRows() {
    if (rows_) rows_->ReleaseRows();
}

void TIEBitmap::SetRowAlignment(int bits) {
    if (bits == rowAlignment_ || bits < 8 || bits % 8 != 0) return;
    if (location_ == ieMemory) {
        TIEBitmap aligned = Sibling();
        aligned.rowAlignment_ = bits;
        aligned.CopyImageFrom(*this);
        TakeImage(std::move(aligned));
    } else {
        needsAllocation_ = true;
    }
}

}  // namespace qm
