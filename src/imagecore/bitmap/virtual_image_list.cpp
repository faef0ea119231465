#include "imagecore/bitmap/virtual_image_list.h"

#include <algorithm>
#include <cstring>

#include "imagecore/encoding/bits.h"
#include "platform/errors.h"

namespace qm {
namespace {

// Where the sections of an image's block lie.
struct BlockLayout {
    int Width = 0;
    int Height = 0;
    TIEPixelFormat Format = ieNone;
    bool HasAlpha = false;

    static BlockLayout Of(const TIEBitmap& bitmap) {
        return {bitmap.GetWidth(), bitmap.GetHeight(), bitmap.GetPixelFormat(),
                bitmap.GetMatchingAlphaChannel() != nullptr};
    }

    std::int64_t PaletteAt() const { return Height * IERowLength(Width, BitCountOf(Format)); }
    std::int64_t FullFlagAt() const { return PaletteAt() + (Format == ie8p ? kPaletteEntries * sizeof(TRGB) : 0); }
    std::int64_t AlphaAt() const { return FullFlagAt() + 1; }
    std::int64_t Size() const { return HasAlpha ? AlphaAt() + Height * IERowLength(Width, 8) : FullFlagAt(); }

    bool operator==(const BlockLayout&) const = default;
};

void WriteRows(const TIEBitmap& bitmap, std::uint8_t* target) {
    const std::int64_t rowLength = IERowLength(bitmap.GetWidth(), bitmap.GetBitCount());
    const std::int64_t copied = std::min<std::int64_t>(rowLength, bitmap.GetRowLen());
    for (int y = bitmap.GetHeight() - 1; y >= 0; --y, target += rowLength) {
        std::memcpy(target, bitmap.GetScanLine(y), copied);
    }
}

void WriteBlock(const TIEBitmap& bitmap, std::uint8_t* block) {
    if (bitmap.IsEmpty()) return;
    const auto layout = BlockLayout::Of(bitmap);
    WriteRows(bitmap, block);
    if (layout.Format == ie8p)
        std::ranges::copy(bitmap.GetPalette(), reinterpret_cast<TRGB*>(block + layout.PaletteAt()));
    if (const TIEBitmap* alpha = bitmap.GetMatchingAlphaChannel()) {
        block[layout.FullFlagAt()] = alpha->Full;
        WriteRows(*alpha, block + layout.AlphaAt());
    }
}

const std::uint8_t* BottomRow(const TIEBitmap* bitmap) {
    return bitmap && !bitmap->IsEmpty() ? bitmap->GetScanLine(bitmap->GetHeight() - 1) : nullptr;
}

}  // namespace

struct TIEVirtualImageList::Image {
    std::int64_t Offset = 0;
    BlockLayout Layout;
    int SourceWidth = 0;
    int SourceHeight = 0;

    TIEDataAccess Access;  // empty while it is not mapped
    std::uint8_t* MappedPtr = nullptr;

    std::unique_ptr<TIEBitmap> HandedOut;
    int UseCount = 0;

    BlockLayout CurrentLayout() const { return HandedOut ? BlockLayout::Of(*HandedOut) : Layout; }
    bool MappedAlphaShows() const { return Layout.HasAlpha && MappedPtr[Layout.FullFlagAt()] == 0; }
};

TIEVirtualImageList::TIEVirtualImageList(const QString& name, bool useFile) {
    if (!store_.AllocateFile(name, useFile, areaSize_) && !store_.AllocateFile(name, false, areaSize_)) {
        throw EOutOfMemory();
    }
}

TIEVirtualImageList::~TIEVirtualImageList() = default;

TIEVirtualImageList::Image* TIEVirtualImageList::AddBitmap(const TIEBitmap& bitmap) {
    auto image = std::make_unique<Image>();
    if (!AllocateImage(*image, bitmap)) return nullptr;
    Image* added = images_.emplace_back(std::move(image)).get();
    WriteBlock(bitmap, added->MappedPtr);
    return added;
}

void TIEVirtualImageList::Delete(Image* image) {
    if (!image) return;
    freeBlocks_.push_back({image->Offset, image->Layout.Size()});
    UnmapImage(*image);
    std::erase_if(images_, [image](const auto& owned) { return owned.get() == image; });
    if (images_.empty()) {
        areaEnd_ = 0;
        ResetArea(growStep_);
    }
}

void TIEVirtualImageList::CopyToBitmap(Image* image, TIEBitmap& bitmap) {
    if (MapImage(*image, {iedRead})) bitmap.Assign(WrapMapped(*image));
}

void TIEVirtualImageList::CopyFromBitmap(Image* image, const TIEBitmap& bitmap) {
    const bool fits = BlockLayout::Of(bitmap) == image->Layout;
    if (fits ? MapImage(*image, {iedRead, iedWrite}) : AllocateImage(*image, bitmap)) {
        WriteBlock(bitmap, image->MappedPtr);
    }
}

TIEBitmap* TIEVirtualImageList::GetBitmap(Image* image) {
    if (!MapImage(*image, {iedRead})) return nullptr;
    if (!image->HandedOut) {
        auto copy = std::make_unique<TIEBitmap>();
        CopyToBitmap(image, *copy);
        image->HandedOut = std::move(copy);
    }
    ++image->UseCount;
    return image->HandedOut.get();
}

void TIEVirtualImageList::ReleaseBitmap(TIEBitmap* bitmap, bool writeBack) {
    const auto owner = std::ranges::find(images_, bitmap, [](const auto& image) { return image->HandedOut.get(); });
    if (bitmap && owner != images_.end()) ReleaseImageBitmap(owner->get(), writeBack);
}

void TIEVirtualImageList::ReleaseImageBitmap(Image* image, bool writeBack) {
    if (!image->HandedOut) return;
    if (writeBack) CopyFromBitmap(image, *image->HandedOut);
    if (--image->UseCount == 0) image->HandedOut.reset();
}

bool TIEVirtualImageList::IsHandedOut(const Image* image) const {
    return image->HandedOut != nullptr;
}

int TIEVirtualImageList::GetImageWidth(const Image* image) const {
    return image->CurrentLayout().Width;
}
int TIEVirtualImageList::GetImageHeight(const Image* image) const {
    return image->CurrentLayout().Height;
}
TIEPixelFormat TIEVirtualImageList::GetImagePixelFormat(const Image* image) const {
    return image->CurrentLayout().Format;
}

int TIEVirtualImageList::GetImageOriginalWidth(const Image* image) const {
    return image->SourceWidth;
}
int TIEVirtualImageList::GetImageOriginalHeight(const Image* image) const {
    return image->SourceHeight;
}
void TIEVirtualImageList::SetImageOriginalWidth(Image* image, int width) {
    image->SourceWidth = width;
}
void TIEVirtualImageList::SetImageOriginalHeight(Image* image, int height) {
    image->SourceHeight = height;
}

const std::uint8_t* TIEVirtualImageList::GetImageBits(Image* image) {
    if (image->HandedOut) return BottomRow(image->HandedOut.get());
    return MapImage(*image, {iedRead}) ? image->MappedPtr : nullptr;
}

const std::uint8_t* TIEVirtualImageList::GetImageAlphaBits(Image* image) {
    if (image->HandedOut) return BottomRow(image->HandedOut->GetMatchingAlphaChannel());
    if (!MapImage(*image, {iedRead}) || !image->MappedAlphaShows()) return nullptr;
    return image->MappedPtr + image->Layout.AlphaAt();
}

const TRGB* TIEVirtualImageList::GetImagePalette(Image* image) {
    if (GetImagePixelFormat(image) != ie8p) return nullptr;
    if (image->HandedOut) return image->HandedOut->GetPalette().data();
    if (!MapImage(*image, {iedRead})) return nullptr;
    return reinterpret_cast<const TRGB*>(image->MappedPtr + image->Layout.PaletteAt());
}

void TIEVirtualImageList::Lend(Image* image, const std::function<void(const TIEBitmap&)>& reader) {
    if (image->HandedOut) {
        reader(*image->HandedOut);
    } else if (MapImage(*image, {iedRead})) {
        reader(WrapMapped(*image));
    }
}

TIEBitmap TIEVirtualImageList::WrapMapped(Image& image) {
    const BlockLayout& layout = image.Layout;
    TIEBitmap bitmap;
    if (layout.PaletteAt() == 0) return bitmap;
    bitmap.EncapsulateMemory(image.MappedPtr, layout.Width, layout.Height, layout.Format, false, false);
    if (layout.Format == ie8p) {
        bitmap.SetPaletteColors({reinterpret_cast<const TRGB*>(image.MappedPtr + layout.PaletteAt()), kPaletteEntries});
    }
    if (image.MappedAlphaShows()) {
        auto alpha = std::make_unique<TIEBitmap>();
        alpha->EncapsulateMemory(image.MappedPtr + layout.AlphaAt(), layout.Width, layout.Height, ie8g, false, false);
        bitmap.AttachAlphaChannel(std::move(alpha));
    }
    return bitmap;
}

// Gives the image a new block, mapped for writing. When that fails the image keeps the block that it had.
bool TIEVirtualImageList::AllocateImage(Image& image, const TIEBitmap& model) try {
    UnmapImage(image);
    const auto layout = BlockLayout::Of(model);
    const std::optional<std::int64_t> hole = TakeFreeBlock(layout.Size());
    const std::int64_t oldOffset = std::exchange(image.Offset, hole ? *hole : TakeFromEnd(layout.Size()));
    const BlockLayout oldLayout = std::exchange(image.Layout, layout);
    if (!MapImage(image, {iedWrite})) {
        freeBlocks_.push_back({std::exchange(image.Offset, oldOffset), layout.Size()});
        image.Layout = oldLayout;
        return false;
    }
    image.SourceWidth = layout.Width;
    image.SourceHeight = layout.Height;
    return true;
} catch (const std::exception&) {
    return false;
}

std::optional<std::int64_t> TIEVirtualImageList::TakeFreeBlock(std::int64_t size) {
    JoinFreeBlocks();
    const auto hole = std::ranges::find_if(freeBlocks_, [size](const Block& block) { return block.Size >= size; });
    if (hole == freeBlocks_.end()) return std::nullopt;
    const std::int64_t offset = hole->Offset;
    *hole = {offset + size, hole->Size - size};
    if (hole->Size == 0) freeBlocks_.erase(hole);
    return offset;
}

std::int64_t TIEVirtualImageList::TakeFromEnd(std::int64_t size) {
    if (size > growStep_) growStep_ = size + lastSize_;
    lastSize_ = size;
    if (areaEnd_ + size > areaSize_) ResetArea(areaSize_ + growStep_);
    return std::exchange(areaEnd_, areaEnd_ + size);
}

void TIEVirtualImageList::JoinFreeBlocks() {
    std::vector<Block> joined;
    for (const Block& block : freeBlocks_) {
        if (!joined.empty() && joined.back().Offset + joined.back().Size == block.Offset) {
            joined.back().Size += block.Size;
        } else {
            joined.push_back(block);
        }
    }
    freeBlocks_ = std::move(joined);
}

void TIEVirtualImageList::ResetArea(std::int64_t size) {
    freeBlocks_.clear();
    UnmapAll();
    store_.SetSize(size);
    areaSize_ = size;
}

bool TIEVirtualImageList::MapImage(Image& image, TIEDataAccess access) try {
    if (image.Access == access) {
        std::erase(mapped_, &image);
    } else {
        UnmapImage(image);
        while (MappedCount() > std::max(MaxMapped, 0)) UnmapOldest();
        image.MappedPtr = store_.MapWindow(access, image.Offset, image.Layout.Size());
        image.Access = access;
    }
    mapped_.push_back(&image);
    return true;
} catch (const std::exception&) {
    return false;
}

void TIEVirtualImageList::UnmapImage(Image& image) {
    if (std::exchange(image.Access, {}).IsEmpty()) return;
    std::erase(mapped_, &image);
    store_.UnmapWindow(std::exchange(image.MappedPtr, nullptr));
}

void TIEVirtualImageList::UnmapAll() {
    while (!mapped_.empty()) UnmapOldest();
}

}  // namespace qm
