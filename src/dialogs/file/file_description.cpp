#include "dialogs/file/file_description.h"

#include "imagecore/encoding/bits.h"
#include "imageio/registry/format_registry.h"

namespace qm {
namespace {

QString Counted(std::int64_t count, const QString& unit) {
    return QString::number(count) + ' ' + unit;
}

QString Dimensions(const TIOParamsVals& params, int frameCount, Messages text) {
    QString line;
    if (params.OriginalWidth > 0 && params.OriginalHeight > 0) {
        line = QString::number(params.OriginalWidth) + " x " + Counted(params.OriginalHeight, text(msg::Pixel));
    }
    if (frameCount > 1) line += "   " + Counted(frameCount, text(msg::Frames));
    return line.trimmed();
}

QString Colors(const TIOParamsVals& params, Messages text) {
    const std::int64_t bits = std::int64_t{params.SamplesPerPixel} * params.BitsPerSample;
    const bool fourthIsAlpha = params.SamplesPerPixel == 4 && params.BitsPerSample == 8;
    const std::int64_t exponent = fourthIsAlpha ? 24 : std::max<std::int64_t>(bits, 0);
    const QString count =
        exponent < 32 ? QString::number(std::int64_t{1} << exponent) : "2^" + QString::number(exponent);
    return count + ' ' + text(msg::Colors) + " (" + Counted(bits, text(msg::Bit)) + ')';
}

QString ByteCount(std::int64_t bytes, Messages text) {
    return bytes >= 1024 ? Counted(bytes / 1024, text(msg::Kilobytes)) : Counted(bytes, text(msg::Byte));
}

std::int64_t MemoryNeed(const TIOParamsVals& params) {
    const bool isBilevel = params.SamplesPerPixel == 1 && params.BitsPerSample == 1;
    // A header may claim any size.
    std::int64_t bytes = 0;
    const std::int64_t rowLength = IERowLength(params.OriginalWidth, isBilevel ? 1 : 24);
    return __builtin_mul_overflow(rowLength, params.OriginalHeight, &bytes) ? INT64_MAX : bytes;
}

}  // namespace

FileDescription DescribeFile(const TIOParamsVals& params, std::int64_t fileSize, int frameCount, Messages text) {
    return {
        .Dimensions = Dimensions(params, frameCount, text),
        .Colors = Colors(params, text),
        .Resolution = QString::number(params.GetDpiX()) + " x " + Counted(params.GetDpiY(), text(msg::Dpi)),
        .Format = DescribeFormat(params),
        .Sizes = text.WithColon(msg::File) + ' ' + ByteCount(fileSize, text) + "   " + text.WithColon(msg::Memory) +
                 ' ' + ByteCount(MemoryNeed(params), text),
    };
}

}  // namespace qm
