// TIEBitmap, the picture of the whole system: rows in one of ten pixel formats, an optional palette
// and an optional alpha channel, kept in memory, in a temporary file or in a platform bitmap.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "imagecore/bitmap/base_bitmap.h"
#include "imagecore/bitmap/pixel_memory.h"
#include "imagecore/bitmap/render_options.h"
#include "platform/bytes.h"

namespace qm {

class RowStore;
class TBitmap;
class TCanvas;
class TIEDibbitmap;
class TIEMask;
class TStream;

// ieMemory and ieTempFile both mean "decided by size at each allocation"; only ieTBitmap sticks.
enum TIELocation : std::uint8_t { ieMemory, ieTempFile, ieTBitmap };

enum TIEBWConversion : std::uint8_t { iebwOrderedDither, iebwThreshold };

enum TIEHAlign : std::uint8_t { iehLeft, iehCenter, iehRight };
enum TIEVAlign : std::uint8_t { ievTop, ievCenter, ievBottom };

// The settings of a bitmap that steer its storage and its conversions.
struct BitmapSettings {
    // Rows that take more bytes than this go to a temporary file.
    std::int64_t MemoryThreshold = DefaultMemoryThreshold();
    TIEAllocationMode AllocationMode = ieamAuto;
    // The method of every conversion to ie1g.
    TIEBWConversion BWConversion = iebwThreshold;
    // The number of colours of a conversion to ie8p.
    int PaletteColors = kPaletteEntries;
    // For the undo stack: the layer that this copy was taken from, or -1.
    int UndoLayerIndex = 0;

    static std::int64_t DefaultMemoryThreshold();
};

// A bitmap is used by one thread at a time. Several threads may work on distinct rows unless it
// lies on a temporary file. Operations that need new storage for an existing picture throw
// EOutOfMemory when it cannot be had, and leave the picture as it was.
class TIEBitmap final : public TIEBaseBitmap, public BitmapSettings, public DisplaySettings {
public:
    TIEBitmap();
    // The result is empty when the allocation fails.
    TIEBitmap(int width, int height, TIEPixelFormat format);
    static TIEBitmap CreateSized(int width, int height, TIEPixelFormat format);
    // An opaque alpha channel.
    static TIEBitmap CreateAlpha(int width, int height, TIELocation location);
    ~TIEBitmap() override;

    // Assign and MoveStorageTo respectively, and the settings as well.
    TIEBitmap(const TIEBitmap& other);
    TIEBitmap& operator=(const TIEBitmap& other);
    TIEBitmap(TIEBitmap&& other) noexcept;
    TIEBitmap& operator=(TIEBitmap&& other) noexcept;

    // Every sample is known to hold its format's maximum; of an alpha channel: it is opaque.
    // Whoever writes other values through GetScanLine clears it or calls UpdateFullFlag.
    bool Full = false;

    // Shape
    //
    // A wrapped platform bitmap may be changed through itself. The const getters read it as it stands and write
    // nothing; rows in a format that this bitmap cannot read count as no picture until a non-const call takes them
    // over. The non-const getters take over what has changed first (SyncFromTBitmap), which may convert the caller's
    // platform bitmap.

    int GetWidth() const override { return Shape().width; }
    int GetWidth() { return Shape().width; }
    int GetHeight() const override { return Shape().height; }
    int GetHeight() { return Shape().height; }
    TIEPixelFormat GetPixelFormat() const override { return Shape().format; }
    TIEPixelFormat GetPixelFormat() { return Shape().format; }
    int GetBitCount() const override { return Shape().bitCount; }
    int GetBitCount() { return Shape().bitCount; }
    int GetChannelCount() const { return Shape().channelCount; }
    int GetChannelCount() { return Shape().channelCount; }
    int GetRowLen() const override { return Shape().rowLen; }
    int GetRowLen() { return Shape().rowLen; }
    // In bits.
    int GetRowAlignment() const { return rowAlignment_; }
    bool IsEmpty() const;
    bool IsEmpty();

    // Storage

    // Fresh rows are zero. The same size and format twice in a row keep the picture and its alpha channel.
    bool Allocate(int width, int height, TIEPixelFormat format) override;
    // Allocate for those who cannot go on without the storage: throws EOutOfMemory, except for a size below 1.
    void AllocateOrThrow(int width, int height, TIEPixelFormat format);
    // The pixel format, the location and the settings stay.
    void FreeImage(bool freeAlpha = true);
    // Hands over rows, palette, alpha channel and location without copying a pixel.
    void MoveStorageTo(TIEBitmap& dest) noexcept;

    TIELocation GetLocation() const { return location_; }
    // On the way to a platform bitmap ie16g becomes ie8g, and the formats that it cannot hold ie24RGB.
    // When the new storage cannot be had the bitmap stays where it is.
    void SetLocation(TIELocation location);
    // These two move the picture to a platform bitmap first.
    TBitmap& GetTBitmap();
    TCanvas& GetCanvas();
    // Uses the caller's platform bitmap as storage, without owning it.
    void EncapsulateTBitmap(TBitmap* bitmap, bool freeOld);
    // Uses the caller's rows as storage, without owning them.
    void EncapsulateMemory(void* data, int width, int height, TIEPixelFormat format, bool freeOld, bool topDown);
    bool IsTopDown() const { return topDown_; }
    // Takes over what was changed through the platform bitmap itself, as every non-const call does on its own. A
    // platform format whose rows this bitmap cannot read (4, 15 or 16 bits) is converted in place to 24 bits.
    void SyncFromTBitmap();

    // Rows

    // On a temporary file the address is valid only until the next GetScanLine on this bitmap.
    std::uint8_t* GetScanLine(int row) override;
    const std::uint8_t* GetScanLine(int row) const override;
    // The address stays valid until UnlockScanLine; see LockedRow.
    std::uint8_t* GetScanLineLocked(int row);
    const std::uint8_t* GetScanLineLocked(int row) const;
    void UnlockScanLine(int row) const noexcept;
    void FreeMappedRows();

    // Palette

    std::span<const TRGB> GetPalette() const override;
    int GetPaletteLength() const override;
    TRGB GetPaletteColor(int index) const override;
    void SetPaletteColor(int index, TRGB color) override;
    // Sets the first entries, as SetPaletteColor does one by one.
    void SetPaletteColors(std::span<const TRGB> colors);
    void CopyPaletteTo(TIEBaseBitmap& dest) const override;

    // Alpha channel

    bool HasAlphaChannel() const { return alpha_ != nullptr; }
    // This bitmap is the alpha channel of another.
    bool IsAlpha() const { return isAlpha_; }
    // Creates the channel, opaque, when there is none. Null on an alpha channel.
    TIEBitmap* GetAlphaChannel();
    // Null when there is none.
    const TIEBitmap* GetAlphaChannel() const;
    // The channel if it has the picture's size, which AssignImage does not see to; else null.
    const TIEBitmap* GetMatchingAlphaChannel() const;
    // With `merge` an ie24RGB picture is first blended over `background`.
    void RemoveAlphaChannel(bool merge = false, TColor background = clWhite);
    // Installs `alpha`, which may be null, and hands the previous channel to the caller.
    std::unique_ptr<TIEBitmap> AttachAlphaChannel(std::unique_ptr<TIEBitmap> alpha);
    // Where there is no channel the first creates it, and the second answers 255.
    std::uint8_t GetAlphaPixel(int x, int y);
    std::uint8_t GetAlphaPixel(int x, int y) const;
    void SetAlphaPixel(int x, int y, std::uint8_t value);

    // Single pixels, without range checks. All but GetPixelRGB are for the format that they name.

    TRGB GetPixelRGB(int x, int y) const;
    bool Get1BitPixel(int x, int y) const;
    void Set1BitPixel(int x, int y, bool value);
    std::uint8_t GetBytePixel(int x, int y) const;
    void SetBytePixel(int x, int y, std::uint8_t value);
    std::uint16_t GetWordPixel(int x, int y) const;
    void SetWordPixel(int x, int y, std::uint16_t value);
    float GetFloatPixel(int x, int y) const;
    void SetFloatPixel(int x, int y, float value);
    TCMYK GetCMYKPixel(int x, int y) const;
    void SetCMYKPixel(int x, int y, TCMYK value);
    TRGB GetRGBPixel(int x, int y) const;
    void SetRGBPixel(int x, int y, TRGB value);
    TRGB* GetRGBPixelPtr(int x, int y);
    TRGB48 GetRGB48Pixel(int x, int y) const;
    void SetRGB48Pixel(int x, int y, TRGB48 value);

    // Whole copies

    // Picture, palette, row alignment and alpha channel; not the display settings.
    void Assign(const TIEBaseBitmap& source) override;
    void Assign(const TBitmap& source) { CopyFromTBitmap(source); }
    // Picture and palette; this bitmap keeps its alpha channel. An empty source changes nothing.
    void AssignImage(const TIEBitmap& source);
    // The same, taking the source's rows in place of copying them where it can.
    void AssignImage(TIEBitmap&& source);
    void CopyFromTBitmap(const TBitmap& source);
    void CopyFromDibBitmap(const TIEDibbitmap& source);
    // Null stands for a full mask.
    void CopyFromMask(const TIEMask* mask);
    void CopyFromMask(const TIEMask& mask) { CopyFromMask(&mask); }
    void CopyToMask(TIEMask& mask) const;

    // Pixel format

    // On a platform bitmap a format that it cannot hold changes nothing.
    void SetPixelFormat(TIEPixelFormat format);
    void ConvertTo(TIEPixelFormat format);
    // Fills this bitmap, of the same size and another format, from `source`. Pairs of formats without
    // a rule of their own go by way of ie24RGB, and leave `source` in that format.
    void ConvertPixelsFrom(TIEBitmap& source);

    // Size and fill. A fill value is a sample for the grey formats, an index for ie8p and else a TColor.

    // The picture stays at the top left; new pixels are opaque, and zero (white on a platform bitmap).
    void SetWidth(int width);
    void SetHeight(int height);
    void ResizeCanvas(int width, int height, double fillValue, int alphaFill, TIEHAlign horizAlign = iehLeft,
                      TIEVAlign vertAlign = ievTop);
    // Has an effect only while the location is ieMemory.
    void SetRowAlignment(int bits);
    void Fill(double value);
    // Both corners are included. Full is left alone.
    void FillRect(int x1, int y1, int x2, int y2, double value);
    void MoveRect(int x1, int y1, int x2, int y2, int dstX, int dstY, double fillValue, bool doFill);
    void UpdateFullFlag();
    bool IsAllZero() const;
    bool IsGrayscale() const;

    // Copying and drawing. Rectangles are clipped to both bitmaps.

    // Between equal formats, and from ie1g to ie24RGB; alpha is not copied.
    void CopyRectTo(TIEBitmap& dest, int srcX, int srcY, int dstX, int dstY, int width, int height) const;
    // Raises the alpha of `dest` to this bitmap's.
    void MergeAlphaRectTo(TIEBitmap& dest, int srcX, int srcY, int dstX, int dstY, int width, int height) const;
    // `dest` becomes the mask's bounding box of this picture.
    void CopySelectionTo(TIEBitmap& dest, const TIEMask& mask) const;
    void CopySelectionToFilled(TIEBitmap& dest, const TIEMask& mask, TColor background) const;

    // Replaces colour and alpha in the ie24RGB bitmap `dest`; nothing is blended.
    void StretchRectTo(TIEBitmap& dest, PixelArea to, PixelArea from, TResampleFilter filter, int transparency) const;
    // Scales and blends any format into the ie24RGB bitmap `dest`.
    void RenderToTIEBitmapEx(TIEBitmap& dest, PixelArea to, PixelArea from, const RenderOptions& options) const;
    void RenderToTIEBitmap(TIEBitmap& dest, PixelArea to, PixelArea from, int transparency = 255,
                           TResampleFilter filter = rfNone, TIEBlendOperation operation = ieboCopy) const;
    void RenderToTBitmapEx(TBitmap& dest, PixelArea to, PixelArea from, const RenderOptions& options) const;
    void RenderToTBitmap(TBitmap& dest, PixelArea to, PixelArea from, int transparency = 255,
                         TResampleFilter filter = rfNone, TIEBlendOperation operation = ieboCopy) const;
    // Draws the whole picture without its alpha channel; with a filter it is sent in strips, as suits a printer.
    void RenderToCanvas(TCanvas& canvas, int x, int y, int width, int height, TResampleFilter filter = rfNone,
                        double gamma = 1.0) const;

    // The lossless serial form, "TIEBITMAPRAW"

    std::int64_t RawSize() const;
    void SaveRawToStream(TStream& stream) const;
    // `buffer` holds at least RawSize bytes.
    void SaveRawToStream(std::span<std::uint8_t> buffer) const;
    // False for another form or an impossible header; throws a stream error when the data ends early.
    // In both cases the bitmap stays as it was.
    bool LoadRawFromStream(TStream& stream);
    bool LoadRawFromStream(ByteView buffer);

private:
    struct RasterShape {
        int width = 0;
        int height = 0;
        TIEPixelFormat format = ieNone;
        int bitCount = 0;
        int channelCount = 0;
        int rowLen = 0;
    };

    // As the rows read now, which may differ from what was last taken over from a platform bitmap.
    RasterShape Shape() const { return platform_ ? PlatformShape() : shape_; }
    const RasterShape& Shape() {
        SyncFromTBitmap();
        return shape_;
    }
    // Of the platform bitmap as it stands; empty when its rows must be converted first.
    RasterShape PlatformShape() const;
    TIEPixelFormat PlatformFormatAsRead() const;

    static RasterShape ShapeOf(int width, int height, TIEPixelFormat format, int rowAlignment);
    bool AllocateStorage(int width, int height, TIEPixelFormat format);
    bool AllocatePlatformStorage();
    void SyncPaletteToTBitmap();
    TBitmap& PlatformBitmap();
    std::uint8_t* RowAddress(int row, TIEDataAccess access, bool lock) const;

    // A changed picture is built in a sibling, an empty bitmap that allocates as this one does, and taken
    // over only when it is complete.
    TIEBitmap Sibling() const;
    TIEBitmap SiblingFor(TIEPixelFormat format) const;
    void CopyImageFrom(const TIEBitmap& source);
    void TakeImage(TIEBitmap&& sibling) noexcept;
    void Resize(int width, int height);
    TIEBitmap Reframed(PixelArea frame, std::optional<double> fillValue) const;

    // As last taken over, when the rows are a platform bitmap's.
    RasterShape shape_;
    std::vector<TRGB> palette_;

    // At most one of these two is set. The platform bitmap is the caller's unless it is also the owned one.
    std::unique_ptr<RowStore> rows_;
    TBitmap* platform_ = nullptr;
    std::unique_ptr<TBitmap> ownedPlatform_;

    std::unique_ptr<TIEBitmap> alpha_;
    TIELocation location_ = ieTempFile;
    int rowAlignment_ = 32;
    bool isAlpha_ = false;
    bool topDown_ = false;
    bool needsAllocation_ = true;
};

}  // namespace qm
