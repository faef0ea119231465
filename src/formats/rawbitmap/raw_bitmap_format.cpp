#include "formats/rawbitmap/raw_bitmap_format.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "formats/common/reading.h"
#include "imagecore/encoding/bits.h"

namespace qm {
namespace {

using DataFormat = TIERawBitmapDataFormat;

constexpr std::size_t kLongestNumber = 34;

// Reads the samples of the file one by one.
class SampleReader {
public:
    SampleReader(ByteReader& in, const RawBitmapParams& layout)
        : in_(in), form_(layout.BMPRAWDataFormat), rowAlignment_(layout.BMPRAWRowAlign) {}

    bool IsText() const { return form_ != DataFormat::Bytes; }

    template <typename Sample>
    Sample Read() {
        if (!IsText()) return in_.Get<Sample>();
        constexpr bool kIsFloat = std::is_floating_point_v<Sample>;
        const std::string number = ReadNumber(kIsFloat);
        std::conditional_t<kIsFloat, float, std::uint32_t> value = 0;
        if constexpr (kIsFloat) {
            std::from_chars(number.data(), number.data() + number.size(), value);
        } else {
            std::from_chars(number.data(), number.data() + number.size(), value,
                            form_ == DataFormat::DecimalText ? 10 : 16);
        }
        return static_cast<Sample>(value);
    }

    // Text has no padding, and the last row may do without it.
    void EndRow(std::int64_t samples, int bitsPerSample) {
        if (IsText()) return;
        const std::int64_t used = IERowLength(samples, bitsPerSample, 8);
        in_.Skip(std::min(IERowLength(samples, bitsPerSample, rowAlignment_) - used, in_.Remaining()));
    }

private:
    bool IsDigit(char c) const {
        return (c >= '0' && c <= '9') ||
               (form_ == DataFormat::HexadecimalText && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
    }

    std::string ReadNumber(bool withFraction) {
        std::string number;
        while (number.empty() || (number.size() < kLongestNumber && !in_.AtEnd())) {
            const char next = in_.Get<char>();
            if (IsDigit(next) || (next == '.' && std::exchange(withFraction, false))) {
                number += next;
            } else if (!number.empty()) {
                break;
            }
        }
        return number;
    }

    ByteReader& in_;
    DataFormat form_;
    int rowAlignment_;
};

class PixelReader {
public:
    PixelReader(ByteReader& in, TIEBitmap& bitmap, const RawBitmapParams& layout, TIEProgressState& progress)
        : samples_(in, layout), bitmap_(bitmap), layout_(layout), progress_(progress) {}

    void ReadBits() {
        const int width = bitmap_.GetWidth();
        ForEachRow(true, [&](int y) {
            std::uint8_t* row = bitmap_.GetScanLine(y);
            if (samples_.IsText()) {
                for (int x = 0; x < width; ++x) IEPutRowBit(row, x, samples_.Read<std::uint8_t>() != 0);
            } else {
                for (std::uint8_t& bits : ByteSpan(row, IERowLength(width, 1, 8))) bits = samples_.Read<std::uint8_t>();
            }
            samples_.EndRow(width, 1);
        });
    }

    // `places` tells for each channel of the file where a pixel of the bitmap has it.
    template <typename Sample>
    void ReadChannels(const std::vector<int>& places) {
        if (places.size() == 1 || layout_.BMPRAWPlanar == TIERawBitmapPlanar::Interleaved) {
            return ForEachRow(true, [&](int y) { ReadRow<Sample>(y, places); });
        }
        if (layout_.BMPRAWPlanar != TIERawBitmapPlanar::Planar) return progress_.Abort("Unknown layout of the planes");
        for (std::size_t plane = 0; plane < places.size(); ++plane) {
            progress_.Report(static_cast<int>(100 * plane / places.size()));
            ForEachRow(false, [&](int y) { ReadRow<Sample>(y, {&places[plane], 1}); });
        }
        progress_.Report(100);
    }

private:
    void ForEachRow(bool reportRows, const std::function<void(int y)>& read) {
        progress_.Begin(bitmap_.GetHeight());
        for (int y = 0; y < bitmap_.GetHeight() && !progress_.Aborted(); ++y) {
            read(y);
            if (reportRows) progress_.Advance();
        }
    }

    template <typename Sample>
    void ReadRow(int y, std::span<const int> places) {
        const int width = bitmap_.GetWidth();
        const int channels = bitmap_.GetChannelCount();
        std::uint8_t* pixel = bitmap_.GetScanLine(y);
        for (int x = 0; x < width; ++x, pixel += channels * sizeof(Sample)) {
            for (const int place : places) Store<Sample>(pixel + place * sizeof(Sample), samples_.Read<Sample>());
        }
        samples_.EndRow(width * std::ssize(places), 8 * sizeof(Sample));
    }

    SampleReader samples_;
    TIEBitmap& bitmap_;
    const RawBitmapParams& layout_;
    TIEProgressState& progress_;
};

bool IsValid(const RawBitmapParams& layout) {
    return layout.BMPRAWHeaderSize >= 0 && layout.BMPRAWRowAlign > 0 && layout.BMPRAWRowAlign % 8 == 0 &&
           layout.BMPRAWDataFormat <= DataFormat::HexadecimalText;
}

void ReadPixels(TStream& stream, TIEBitmap& bitmap, const RawBitmapParams& layout, TIEProgressState& progress) {
    if (bitmap.IsEmpty()) return progress.Abort("The size of the raw bitmap is not given");
    if (!IsValid(layout)) return progress.Abort("Impossible layout of a raw bitmap");
    if (bitmap.GetPixelFormat() == ie32f && layout.BMPRAWDataFormat == DataFormat::HexadecimalText) {
        throw Exception("Format unsupported");
    }
    ByteReader in(stream);
    in.Skip(layout.BMPRAWHeaderSize);
    bitmap.Full = false;

    // ie24RGB has blue first, and ieRGB48 red.
    const std::vector same{0, 1, 2};
    const std::vector reversed{2, 1, 0};
    PixelReader pixels(in, bitmap, layout, progress);
    switch (bitmap.GetPixelFormat()) {
        case ie1g: return pixels.ReadBits();
        case ie8p:
        case ie8g: return pixels.ReadChannels<std::uint8_t>({0});
        case ie16g: return pixels.ReadChannels<std::uint16_t>({0});
        case ie32f: return pixels.ReadChannels<float>({0});
        case ie24RGB: return pixels.ReadChannels<std::uint8_t>(layout.BMPRAWBGR ? same : reversed);
        case ieRGB48: return pixels.ReadChannels<std::uint16_t>(layout.BMPRAWBGR ? reversed : same);
        case ieCMYK: return pixels.ReadChannels<std::uint8_t>({0, 1, 2, 3});
        default: return progress.Abort("Unsupported pixel format of a raw bitmap");
    }
}

}  // namespace

void RawBitmapReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly,
                        TIEProgressState& progress) {
    if (!paramsOnly) AbortOnFailure(progress, [&] { ReadPixels(stream, bitmap, params, progress); });
}

}  // namespace qm
