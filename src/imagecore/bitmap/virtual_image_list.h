// Many images in one growing temporary file, of which only the few that were used last are in memory.
#pragma once

#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "imagecore/bitmap/bitmap.h"
#include "imagecore/bitmap/file_buffer.h"

namespace qm {

// An image's block holds its rows from the bottom up, then the palette of an ie8p image, then the Full flag and the
// rows of an alpha channel. A list is used by one thread at a time.
class TIEVirtualImageList {
public:
    struct Image;  // callers hold it as a handle, from AddBitmap to Delete

    // `name` begins the file's name. Without `useFile`, or when no file can be had, the store lies in memory.
    TIEVirtualImageList(const QString& name, bool useFile);
    ~TIEVirtualImageList();

    // The limit is checked before an image is mapped, so one more than this may be.
    int MaxMapped = 10;

    // Null when there is no room for the copy.
    Image* AddBitmap(const TIEBitmap& bitmap);
    // Frees a bitmap that is handed out for it, too. Null is ignored.
    void Delete(Image* image);

    // These two do nothing when the image cannot be mapped.
    void CopyToBitmap(Image* image, TIEBitmap& bitmap);
    void CopyFromBitmap(Image* image, const TIEBitmap& bitmap);

    // Hands out a copy that all callers share until each has released it; null when the image cannot be mapped.
    TIEBitmap* GetBitmap(Image* image);
    void ReleaseBitmap(TIEBitmap* bitmap, bool writeBack);
    void ReleaseImageBitmap(Image* image, bool writeBack);
    bool IsHandedOut(const Image* image) const;

    // While a bitmap is handed out, the rest answers for that bitmap.

    int GetImageWidth(const Image* image) const;
    int GetImageHeight(const Image* image) const;
    TIEPixelFormat GetImagePixelFormat(const Image* image) const;

    // These point at the bottom row, or are null; they last until the next call on the list.
    const std::uint8_t* GetImageBits(Image* image);
    const std::uint8_t* GetImageAlphaBits(Image* image);  // an opaque channel counts as none
    const TRGB* GetImagePalette(Image* image);
    // Lends the image as a bitmap without copying its rows. `reader` must leave this list alone.
    void Lend(Image* image, const std::function<void(const TIEBitmap&)>& reader);

    // The size of the picture that a thumbnail was made from; at first the image's own.
    int GetImageOriginalWidth(const Image* image) const;
    int GetImageOriginalHeight(const Image* image) const;
    void SetImageOriginalWidth(Image* image, int width);
    void SetImageOriginalHeight(Image* image, int height);

    int MappedCount() const { return static_cast<int>(mapped_.size()); }
    std::int64_t AreaSize() const { return areaSize_; }
    std::int64_t AreaEnd() const { return areaEnd_; }

private:
    struct Block {
        std::int64_t Offset = 0;
        std::int64_t Size = 0;
    };

    bool AllocateImage(Image& image, const TIEBitmap& model);
    std::optional<std::int64_t> TakeFreeBlock(std::int64_t size);
    std::int64_t TakeFromEnd(std::int64_t size);
    void JoinFreeBlocks();
    void ResetArea(std::int64_t size);

    bool MapImage(Image& image, TIEDataAccess access);
    void UnmapImage(Image& image);
    void UnmapOldest() { UnmapImage(*mapped_.front()); }
    void UnmapAll();
    TIEBitmap WrapMapped(Image& image);

    TIEFileBuffer store_;
    std::int64_t growStep_ = 262'144;
    std::int64_t areaSize_ = growStep_;
    std::int64_t areaEnd_ = 0;
    std::int64_t lastSize_ = 0;  // of the image last placed at the end
    std::vector<std::unique_ptr<Image>> images_;
    std::vector<Image*> mapped_;     // the least recently used first
    std::vector<Block> freeBlocks_;  // in the order of their freeing
};

}  // namespace qm
