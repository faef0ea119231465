// What the readers of all formats have in common.
#pragma once

#include <QSize>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "formats/common/format_routines.h"
#include "imagecore/bitmap/bitmap.h"
#include "imagecore/library/load_budget.h"
#include "platform/io/byte_reader.h"

namespace qm {

// Runs the body of a reader or writer. Truncated or corrupt input, a full stream and a lack of memory set the abort
// flag, and the exception's message becomes the reason, told as foreign for ForeignInput; every other exception travels
// on.
void AbortOnFailure(TIEProgressState& progress, const std::function<void()>& body);

// The reason of a refused index: "The file holds no picture 7".
QString NoPictureReason(int index);

// The next `count` bytes, or as many as there are, without moving the stream.
Bytes PeekBytes(TStream& stream, std::size_t count);

std::int64_t RemainingBytes(TStream& stream);

// Lets `test` read from the stream's position, and goes back there. Input that ends too early fails the test.
bool TestContent(TStream& stream, const std::function<bool(ByteReader&)>& test);

// What `count` makes of the file's content; 0 when that cannot be read.
int CountInFile(const QString& fileName, int (*count)(TStream&));

// Throws CorruptInput unless both sides are positive and `dataSize` bytes can hold a picture of that size in a coding
// that packs at most `pixelsPerByte` pixels into one. Pictures of ordinary size always pass, so that what there is of
// a truncated file can still be shown.
void RequirePlausibleSize(QSize size, std::int64_t dataSize, double pixelsPerByte);
// The same for the pixels of several pictures together.
void RequirePlausiblePixelCount(double pixels, std::int64_t dataSize, double pixelsPerByte);

// Throws EPictureTooLarge for a picture of this size. Readers whose decoder takes memory before AllocateImage call it
// as soon as they know the size.
void RequireAllowedSize(QSize size);

// Throws EPictureTooLarge when the load would hold more than IEMaxLoadBytes at once with `bytes` beside what it holds
// already. `what` names the picture in the message, as in "The picture of 400 x 400 pixels, with the codec's 4096
// components of 32-bit samples,".
void RequireAllowedBytes(double bytes, const QString& what);
// Whether the load may hold so many bytes beside what it holds already.
bool FitsLoadBudget(double bytes);
// "The picture of 400 x 300 pixels".
QString DescribeSize(QSize size);
// The bytes of a picture of this size in 24 bits with an alpha channel, as most readers hold it.
double PictureBytes(QSize size);
// The bytes of a picture of this size and pixel format in memory, as the load's budget holds them.
double PictureBytes(QSize size, TIEPixelFormat format);

// Holds the picture of this size and pixel format in the load's budget, with its alpha channel when `withAlpha`,
// before a decoder takes memory beside it, so that what the decoder takes is counted with them. The picture that the
// reader then makes with AllocateImage or NewPicture finds them held, when it takes no more, and is not counted again;
// a reader whose picture is converted after its decoding reserves the larger of the two. `what` names the picture in
// a refusal, DescribeSize(size) when empty. Throws CorruptInput or EPictureTooLarge.
void ReservePicture(QSize size, TIEPixelFormat format, bool withAlpha, const QString& what = {});

// Makes the bitmap ready for a new picture, without an alpha channel, and holds its bytes in the load's budget. Throws
// CorruptInput, EOutOfMemory or EPictureTooLarge.
void AllocateImage(TIEBitmap& bitmap, QSize size, TIEPixelFormat format);

// A new bitmap for the load's picture, held in its budget as AllocateImage holds it. Throws EPictureTooLarge.
TIEBitmap NewPicture(QSize size, TIEPixelFormat format);

// The same for palette indexes: ie8p with `palette` when `keepIndexes`, else ie24RGB. Then takes them row by row.
// Indexes beyond the palette are black.
class IndexedRowStore {
public:
    IndexedRowStore(TIEBitmap& bitmap, QSize size, std::span<const TRGB> palette, bool keepIndexes);

    void Store(int y, ByteView indexes);

private:
    TIEBitmap& bitmap_;
    std::array<TRGB, kPaletteEntries> palette_{};
};

// Gives the bitmap an alpha channel whose rows the caller is about to fill, held in the load's budget beside the
// picture. Throws EPictureTooLarge.
TIEBitmap& BeginAlphaChannel(TIEBitmap& bitmap);

// Puts the colours into row `y` of the ie24RGB bitmap, and the fourth bytes into that of `alpha` unless it is null.
void StoreRowWithAlpha(std::span<const TRGB32> pixels, int y, TIEBitmap& bitmap, TIEBitmap* alpha);

// Removes an alpha channel that turned out to be opaque.
void DropOpaqueAlphaChannel(TIEBitmap& bitmap);

// A value that comes to 0 dots per inch or less stands for the library's default resolution.
void SetPixelsPerMeter(TIOParamsVals& params, std::int64_t x, std::int64_t y);
void SetDefaultResolution(TIOParamsVals& params);

}  // namespace qm
