// The life of a bitmap, its whole copies, its palette and its alpha channel.
#include "imagecore/bitmap/bitmap.h"

#include <algorithm>
#include <utility>

#include "imagecore/bitmap/bitmap_rows.h"
#include "imagecore/bitmap/color_words.h"
#include "imagecore/bitmap/file_buffer.h"
#include "imagecore/bitmap/row_store.h"
#include "platform/graphics/platform_bitmap.h"
#include "platform/scoped.h"

namespace qm {
namespace {

void CopySettings(const TIEBitmap& source, TIEBitmap& dest) {
    static_cast<BitmapSettings&>(dest) = source;
    static_cast<DisplaySettings&>(dest) = source;
}

void BlendOverBackground(TIEBitmap& picture, const TIEBitmap& alpha, TRGB background) {
    const int width = picture.GetWidth();
    for (int y = 0; y < picture.GetHeight(); ++y) {
        TRGB* pixels = picture.Row<TRGB>(y);
        const std::uint8_t* weights = alpha.GetScanLine(y);
        for (int x = 0; x < width; ++x) pixels[x] = AlphaBlend(pixels[x], background, weights[x]);
    }
}

}  // namespace

TIEBitmap::TIEBitmap() = default;
TIEBitmap::~TIEBitmap() = default;

TIEBitmap::TIEBitmap(int width, int height, TIEPixelFormat format) {
    Allocate(width, height, format);
}

TIEBitmap TIEBitmap::CreateSized(int width, int height, TIEPixelFormat format) {
    return {width, height, format};
}

TIEBitmap TIEBitmap::CreateAlpha(int width, int height, TIELocation location) {
    TIEBitmap alpha;
    alpha.isAlpha_ = true;
    alpha.location_ = location == ieTBitmap ? ieMemory : location;
    alpha.Allocate(width, height, ie8g);
    alpha.Fill(255);
    return alpha;
}

// NOLINTNEXTLINE(bugprone-copy-constructor-init): Assign copies the pixels and what the base holds of them.
TIEBitmap::TIEBitmap(const TIEBitmap& other) : TIEBaseBitmap(), BitmapSettings(other), DisplaySettings(other) {
    Assign(other);
}

TIEBitmap::TIEBitmap(TIEBitmap&& other) noexcept : BitmapSettings(other), DisplaySettings(other) {
    other.MoveStorageTo(*this);
}

TIEBitmap& TIEBitmap::operator=(const TIEBitmap& other) {
    if (this == &other) return *this;
    if (other.IsEmpty()) FreeImage();
    Assign(other);
    CopySettings(other, *this);
    return *this;
}

TIEBitmap& TIEBitmap::operator=(TIEBitmap&& other) noexcept {
    CopySettings(other, *this);
    other.MoveStorageTo(*this);
    return *this;
}

bool TIEBitmap::IsEmpty() const {
    const RasterShape shape = Shape();
    return shape.width == 0 || shape.height == 0 || shape.rowLen == 0;
}

bool TIEBitmap::IsEmpty() {
    SyncFromTBitmap();
    return std::as_const(*this).IsEmpty();
}

void TIEBitmap::Assign(const TIEBaseBitmap& source) {
    const auto* other = dynamic_cast<const TIEBitmap*>(&source);
    if (!other || other == this) return;
    needsAllocation_ = true;
    if (location_ == ieTBitmap && other->IsEmpty()) return;

    TIEBitmap copy = SiblingFor(other->GetPixelFormat());
    copy.rowAlignment_ = other->rowAlignment_;
    copy.CopyImageFrom(*other);
    std::unique_ptr<TIEBitmap> alpha;
    if (other->alpha_ && !isAlpha_) {
        alpha = std::make_unique<TIEBitmap>(CreateAlpha(0, 0, copy.location_));
        alpha->MemoryThreshold = MemoryThreshold;
        alpha->Assign(*other->alpha_);
    }

    TakeImage(std::move(copy));
    Full = other->Full;
    BWConversion = other->BWConversion;
    needsAllocation_ = true;
    // Last, because the source may be this bitmap's own alpha channel.
    AttachAlphaChannel(std::move(alpha));
}

void TIEBitmap::AssignImage(const TIEBitmap& source) {
    if (&source == this || source.IsEmpty()) return;
    TIEBitmap copy = SiblingFor(source.GetPixelFormat());
    copy.CopyImageFrom(source);
    TakeImage(std::move(copy));
    needsAllocation_ = true;
}

void TIEBitmap::AssignImage(TIEBitmap&& source) {
    const bool allocatesAlike = location_ != ieTBitmap && source.rows_ && !source.rows_->IsBorrowed() &&
                                source.rowAlignment_ == rowAlignment_ && source.topDown_ == topDown_ &&
                                source.MemoryThreshold == MemoryThreshold;
    if (!allocatesAlike || &source == this) return AssignImage(source);
    TakeImage(std::move(source));
    needsAllocation_ = true;
}

void TIEBitmap::CopyImageFrom(const TIEBitmap& source) {
    AllocateOrThrow(source.GetWidth(), source.GetHeight(), source.GetPixelFormat());
    source.CopyPaletteTo(*this);
    if (IsEmpty() || source.IsEmpty()) return;
    if (location_ == ieTempFile && source.location_ == ieTempFile && GetRowLen() == source.GetRowLen()) {
        source.rows_->ReleaseRows();
        source.rows_->File()->CopyTo(*rows_->File(), 0, std::int64_t{GetRowLen()} * GetHeight());
    } else {
        CopyRows(source, *this);
    }
}

// What a platform bitmap's palette becomes when it is taken over.
std::span<const TRGB> TIEBitmap::GetPalette() const {
    if (platform_ && Shape().format == ie8p) return platform_->GetPalette();
    return palette_;
}

int TIEBitmap::GetPaletteLength() const {
    return static_cast<int>(GetPalette().size());
}

TRGB TIEBitmap::GetPaletteColor(int index) const {
    return index >= 0 && index < GetPaletteLength() ? GetPalette()[index] : TRGB{};
}

void TIEBitmap::SetPaletteColor(int index, TRGB color) {
    SyncFromTBitmap();
    if (index < 0 || index >= GetPaletteLength()) return;
    palette_[index] = color;
    SyncPaletteToTBitmap();
}

void TIEBitmap::SetPaletteColors(std::span<const TRGB> colors) {
    SyncFromTBitmap();
    std::ranges::copy(colors.first(std::min(colors.size(), GetPalette().size())), palette_.begin());
    SyncPaletteToTBitmap();
}

void TIEBitmap::CopyPaletteTo(TIEBaseBitmap& dest) const {
    auto* other = dynamic_cast<TIEBitmap*>(&dest);
    if (!other || other == this) return;
    if (!other->GetPalette().empty()) other->PaletteColors = kPaletteEntries;
    if (!GetPalette().empty()) other->PaletteColors = PaletteColors;
    const std::span<const TRGB> palette = GetPalette();
    other->palette_.assign(palette.begin(), palette.end());
    other->SyncPaletteToTBitmap();
}

TIEBitmap* TIEBitmap::GetAlphaChannel() {
    const RasterShape& shape = Shape();
    if (alpha_ || isAlpha_) return alpha_.get();
    auto alpha = std::make_unique<TIEBitmap>(CreateAlpha(0, 0, location_));
    alpha->MemoryThreshold = MemoryThreshold;
    alpha->AllocateOrThrow(shape.width, shape.height, ie8g);
    alpha->Fill(255);
    alpha_ = std::move(alpha);
    return alpha_.get();
}

const TIEBitmap* TIEBitmap::GetAlphaChannel() const {
    return alpha_.get();
}

const TIEBitmap* TIEBitmap::GetMatchingAlphaChannel() const {
    const TIEBitmap* alpha = GetAlphaChannel();
    const bool matches = alpha && alpha->GetPixelFormat() == ie8g && alpha->GetWidth() == GetWidth() &&
                         alpha->GetHeight() == GetHeight();
    return matches ? alpha : nullptr;
}

void TIEBitmap::RemoveAlphaChannel(bool merge, TColor background) {
    const TIEBitmap* alpha = GetMatchingAlphaChannel();
    if (alpha && merge && GetPixelFormat() == ie24RGB) BlendOverBackground(*this, *alpha, IEColorToRGB(background));
    alpha_.reset();
}

std::unique_ptr<TIEBitmap> TIEBitmap::AttachAlphaChannel(std::unique_ptr<TIEBitmap> alpha) {
    if (alpha) alpha->isAlpha_ = true;
    return std::exchange(alpha_, std::move(alpha));
}

}  // namespace qm
