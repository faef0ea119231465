#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <optional>
#include <string>

#include "formats/common/reading.h"
#include "formats/pxm/pxm_format.h"
#include "imagecore/bitmap/carried_samples.h"
#include "imagecore/bitmap/pixel_runs.h"
#include "imagecore/encoding/bits.h"
#include "imagecore/encoding/text_conversions.h"
#include "platform/arithmetic.h"
#include "platform/text_encoding.h"

namespace qm::pxm {
namespace {

constexpr int kMostTestedComments = 500;
constexpr char kCommentName[] = "A comment of the header";

// Tokens are runs of letters and digits. Everything else separates them, comments included.
class TokenReader {
public:
    explicit TokenReader(ByteReader& in) : in_(in) {}

    // Consumes the byte or the comment that ends the token too. Throws TruncatedInput when there is none left.
    const std::string& PxmReadToken() {
        token_.clear();
        while (token_.empty() || !in_.AtEnd()) {
            const char next = ReadCharacter();
            if (IsTokenCharacter(next)) {
                token_ += next;
            } else if (!token_.empty()) {
                break;
            }
        }
        return token_;
    }

    int ReadNumber(int fallback) {
        const std::string_view token = PxmReadToken();
        int value = 0;
        const auto [end, error] = std::from_chars(token.begin(), token.end(), value);
        return error == std::errc() && end == token.end() ? value : fallback;
    }

    // A whole comment counts as one "#".
    char ReadCharacter() {
        const char next = in_.Get<char>();
        if (next == '#') ReadComment();
        return next;
    }

    std::function<void(ByteView text)> OnComment;

private:
    static bool IsTokenCharacter(char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    }

    // A long comment is held three times while it becomes text, in its bytes and as text before and after trimming,
    // so the budget looks at it as it grows.
    void ReadComment() {
        constexpr double kBytesPerCharacter = 5;
        constexpr std::size_t kCheckedEvery = std::size_t{1} << 16;
        Bytes text;
        while (!in_.AtEnd()) {
            const std::uint8_t next = in_.U8();
            if (next == '\n' || next == '\r') break;
            text.push_back(next);
            if (text.size() % kCheckedEvery == 0) {
                LoadBudget::Current().Check(LoadPart::Metadata, kBytesPerCharacter * text.size(), kCommentName);
            }
        }
        if (OnComment) OnComment(text);
    }

    ByteReader& in_;
    std::string token_;
};

enum class Kind : std::uint8_t { Bitmap, Graymap, Pixmap };

struct Header {
    Kind Type = Kind::Bitmap;
    bool IsText = false;
    QSize Size;
    int Maximum = 1;

    int Channels() const { return Type == Kind::Pixmap ? 3 : 1; }
    // Text samples as deep as binary ones of the same maximum.
    int BitsPerSample() const { return Type == Kind::Bitmap ? 1 : Maximum <= 0xFF ? 8 : 16; }
};

Header ReadHeader(ByteReader& in, std::function<void(ByteView)> onComment) {
    TokenReader tokens(in);
    tokens.OnComment = std::move(onComment);
    const std::string magic = tokens.PxmReadToken();
    if (magic.size() != 2 || magic < "P1" || magic > "P6") throw ForeignInput("Not a portable anymap");

    Header header{.Type = static_cast<Kind>((magic[1] - '1') % 3), .IsText = magic <= "P3"};
    header.Size = QSize{tokens.ReadNumber(-1), tokens.ReadNumber(-1)};
    if (header.Size.isEmpty()) throw CorruptInput("Impossible picture size");
    if (header.Type != Kind::Bitmap) header.Maximum = tokens.ReadNumber(-1);
    return header;
}

class PixelReader {
public:
    PixelReader(ByteReader& in, const Header& header) : in_(in), tokens_(in), header_(header) {}

    void ReadRow(TIEBitmap& bitmap, int y, CarriedSamples* kept) {
        const int width = header_.Size.width();
        if (kept) {
            return ReadKeptRow(bitmap.Row<TRGB>(y),
                               reinterpret_cast<std::uint16_t*>(&kept->Samples[y * kept->RowSize()]));
        }
        switch (bitmap.GetPixelFormat()) {
            case ie1g: return ReadBits(bitmap.GetScanLine(y));
            case ie24RGB: return ReadColors({bitmap.GetScanLine(y), sizeof(TRGB) * width});
            default:
                return ReadSamples(
                    std::span(bitmap.Row<std::uint16_t>(y), std::size_t{1} * width * header_.Channels()));
        }
    }

private:
    // In the file 1 is black.
    void ReadBits(std::uint8_t* row) {
        if (header_.IsText) {
            for (int x = 0; x < header_.Size.width(); ++x) IEPutRowBit(row, x, ReadBinaryDigit() == '0');
        } else {
            const ByteSpan bits(row, IERowLength(header_.Size.width(), 1, 8));
            in_.Read(bits);
            IEInvertBytes(bits.data(), bits.size());
        }
    }

    // Samples of 16 bits where memory holds colours of 8: it takes them as an 8-bit read does, and `kept` the file's,
    // stretched to 16 bits as a native read stretches them.
    void ReadKeptRow(TRGB* colors, std::uint16_t* deep) {
        for (int x = 0; x < header_.Size.width(); ++x, ++colors) {
            std::array<std::uint8_t, 3> levels{};
            for (std::size_t channel = 0; channel < static_cast<std::size_t>(header_.Channels()); ++channel) {
                const std::int64_t value = std::min(ReadValue(), header_.Maximum);
                *deep++ = static_cast<std::uint16_t>(StretchedToWords(value));
                levels[channel] = static_cast<std::uint8_t>(value * 0xFF / header_.Maximum);
            }
            *colors = header_.Type == Kind::Pixmap ? TRGB{levels[2], levels[1], levels[0]}
                                                   : TRGB{levels[0], levels[0], levels[0]};
        }
    }

    char ReadBinaryDigit() {
        char digit = 0;
        while (digit != '0' && digit != '1') digit = tokens_.ReadCharacter();
        return digit;
    }

    void ReadColors(ByteSpan row) {
        const int width = header_.Size.width();
        if (header_.Type == Kind::Pixmap) {
            ReadSamples(row);
            IESwapRGBRun(row.data(), width);
        } else {
            Bytes grays(width);
            ReadSamples(ByteSpan(grays));
            for (std::size_t i = 0; i < row.size(); ++i) row[i] = grays[i / sizeof(TRGB)];
        }
    }

    // Stretched to the whole range of `Sample`.
    template <typename Sample>
    void ReadSamples(std::span<Sample> samples) {
        constexpr std::int64_t kWhite = std::numeric_limits<Sample>::max();
        if constexpr (sizeof(Sample) == 1) {
            if (!header_.IsText && header_.Maximum == kWhite) return in_.Read(samples);
        }
        for (Sample& sample : samples) {
            const std::int64_t value = std::min(ReadValue(), header_.Maximum);
            sample =
                static_cast<Sample>(sizeof(Sample) == 2 ? StretchedToWords(value) : value * kWhite / header_.Maximum);
        }
    }

    // To the nearest word, as other readers stretch a maximum such as 1000 or 4095.
    std::int64_t StretchedToWords(std::int64_t value) const {
        return (value * 0xFFFF + header_.Maximum / 2) / header_.Maximum;
    }

    int ReadValue() {
        if (header_.IsText) return tokens_.ReadNumber(0);
        return header_.BitsPerSample() == 16 ? in_.U16() : in_.U8();
    }

    ByteReader& in_;
    TokenReader tokens_;
    const Header& header_;
};

TIEPixelFormat PixelFormatFor(const Header& header, bool native) {
    if (header.Type == Kind::Bitmap) return ie1g;
    if (!native || header.BitsPerSample() != 16) return ie24RGB;
    return header.Type == Kind::Pixmap ? ieRGB48 : ie16g;
}

void ReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly, TIEProgressState& progress) {
    ByteReader in(stream, ByteOrder::Big);
    params.PXMComments.clear();
    const Header header = ReadHeader(in, [&](ByteView text) {
        // The parameters keep the comment as text, two bytes a character.
        LoadBudget::Current().Keep(LoadPart::Metadata, 2.0 * text.size(), kCommentName);
        params.PXMComments.append(IETrim(DecodeText(text)));
    });
    if (header.Maximum < 1 || (!header.IsText && header.Maximum > 0xFFFF)) throw CorruptInput("Impossible maximum");
    params.FreeColorMap();
    params.SetImageSize(header.Size);
    SetDefaultResolution(params);
    params.BitsPerSample = header.BitsPerSample();
    params.SamplesPerPixel = header.Channels();
    if (paramsOnly) return;

    RequirePlausibleSize(header.Size, in.Remaining(), header.Type == Kind::Bitmap ? 8 : 1);
    const TIEPixelFormat format = PixelFormatFor(header, params.NativePixelFormat);
    AllocateImage(bitmap, header.Size, format);
    // Samples of 16 bits read as colours of 8 are kept beside the picture for a carry, where the budget holds them.
    std::optional<CarriedSamples> kept;
    const double keptBytes = 2.0 * header.Channels() * header.Size.width() * header.Size.height();
    if (format == ie24RGB && header.BitsPerSample() == 16 && FitsLoadBudget(PictureBytes(header.Size) + keptBytes)) {
        kept = CarriedSamples{.Model = header.Type == Kind::Pixmap ? CarriedModel::Rgb : CarriedModel::Gray,
                              .Width = header.Size.width(),
                              .Height = header.Size.height(),
                              .Channels = header.Channels(),
                              .BitsPerSample = 16};
        kept->Samples.resize(CheckedSize(kept->RowSize(), kept->Height));
    }
    PixelReader pixels(in, header);
    progress.Begin(header.Size.height());
    for (int y = 0; y < header.Size.height() && !progress.Aborted(); ++y) {
        pixels.ReadRow(bitmap, y, kept ? &*kept : nullptr);
        progress.Advance();
    }
    if (kept && !progress.Aborted()) params.Carried = Seal(std::move(*kept), bitmap);
}

}  // namespace
}  // namespace qm::pxm

namespace qm {

bool IsPxmStream(TStream& stream) {
    return TestContent(stream, [](ByteReader& in) {
        pxm::ReadHeader(in, [count = 0](ByteView) mutable {
            if (++count > pxm::kMostTestedComments) throw CorruptInput("Nothing but comments");
        });
        return true;
    });
}

void PxmReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly,
                  TIEProgressState& progress) {
    AbortOnFailure(progress, [&] { pxm::ReadImage(stream, bitmap, params, paramsOnly, progress); });
}

}  // namespace qm
