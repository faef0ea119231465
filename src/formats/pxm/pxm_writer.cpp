#include <QRegularExpression>
#include <string>

#include "formats/common/writing.h"
#include "formats/pxm/pxm_format.h"
#include "imagecore/bitmap/carried_samples.h"
#include "imagecore/bitmap/pixel_runs.h"
#include "imagecore/color/pixel_run.h"
#include "platform/io/byte_writer.h"
#include "platform/text_encoding.h"

namespace qm::pxm {
namespace {

struct Form {
    std::string_view Magic;
    std::string_view Maximum;
    // Turns a copy of the bitmap's row into the file's.
    void (*ConvertRow)(Bytes& row, TIOParamsVals& params);
};

void InvertBits(Bytes& row, TIOParamsVals&) {
    IEInvertBytes(row.data(), row.size());
}

void MakeGray(Bytes& row, TIOParamsVals& params) {
    Bytes grays(row.size() / sizeof(TRGB));
    ConvertPixelRun(row.data(), iecmsBGR, grays.data(), iecmsGray8, static_cast<int>(grays.size()), &params);
    row = std::move(grays);
}

void PutRedFirst(Bytes& row, TIOParamsVals&) {
    IESwapRGBRun(row.data(), static_cast<int>(row.size() / sizeof(TRGB)));
}

// A byte twice over is 257 times its value.
void DoubleEachByte(Bytes& row) {
    Bytes words(2 * row.size());
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = row[i / 2];
    row = std::move(words);
}

void WidenToWords(Bytes& row, TIOParamsVals& params) {
    PutRedFirst(row, params);
    DoubleEachByte(row);
}

void MakeWideGray(Bytes& row, TIOParamsVals& params) {
    MakeGray(row, params);
    DoubleEachByte(row);
}

void MakeBigEndian(Bytes& row, TIOParamsVals&) {
    for (std::size_t i = 0; i < row.size(); i += 2) std::swap(row[i], row[i + 1]);
}

constexpr Form kBitmap{"P4 ", "", InvertBits};
constexpr Form kGraymap{"P5 ", " 255", MakeGray};
constexpr Form kWidenedGraymap{"P5 ", " 65535", MakeWideGray};
constexpr Form kDeepGraymap{"P5 ", " 65535", MakeBigEndian};
constexpr Form kPixmap{"P6 ", " 255", PutRedFirst};
constexpr Form kWidenedPixmap{"P6 ", " 65535", WidenToWords};
constexpr Form kDeepPixmap{"P6 ", " 65535", MakeBigEndian};

Bytes HeaderFor(const Form& form, QSize size, const QStringList& comments) {
    ByteWriter out;
    out.Text(form.Magic);
    for (const QString& comment : comments) {
        // What follows a line break would be taken for the picture's size.
        for (const QString& line : comment.split(QRegularExpression("[\r\n]+"))) {
            out.Text("\n# ");
            out.Write(EncodeText(line));
            out.Text("\n");
        }
    }
    out.Text(std::to_string(size.width()) + ' ' + std::to_string(size.height()));
    out.Text(form.Maximum);
    out.Text("\n");
    return out.Take();
}

void WriteImage(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress) {
    const auto write = [&](const Form& form, const TIEBitmap& image) {
        stream.WriteBuffer(HeaderFor(form, image.GetSize(), params.PXMComments));
        progress.Begin(image.GetHeight());
        for (int y = 0; y < image.GetHeight(); ++y) {
            Bytes row = ToBytes(RowBytes(image, y));
            form.ConvertRow(row, params);
            stream.WriteBuffer(row);
            progress.Advance();
        }
    };
    // The file's samples of 16 bits that a load of colours of 8 kept beside the picture, while that is unchanged.
    const auto writeKept = [&](const Form& form, const CarriedSamples& kept) {
        stream.WriteBuffer(HeaderFor(form, bitmap.GetSize(), params.PXMComments));
        progress.Begin(kept.Height);
        for (int y = 0; y < kept.Height; ++y) {
            Bytes row = ToBytes(kept.Row(y));
            MakeBigEndian(row, params);
            stream.WriteBuffer(row);
            progress.Advance();
        }
    };
    const TIEPixelFormat format = bitmap.GetPixelFormat();
    // A depth that the format has not, such as the 12 bits of a medical picture, takes words.
    const bool isWide = params.BitsPerSample > 8;

    if (bitmap.IsEmpty()) return progress.Abort(kNoPictureToSave);
    if (format == ie1g) return write(kBitmap, bitmap);
    // One sample per pixel never makes a picture lose its colours.
    if (params.SamplesPerPixel == 1 && params.BitsPerSample == 1) {
        const BilevelImage image(bitmap);
        if (image.IsBlackAndWhite()) return write(kBitmap, image.Bitmap());
    }
    // Grey of 16 bits keeps them whatever the samples asked for, as a greymap is all it has.
    if (isWide && format == ie16g) return write(kDeepGraymap, bitmap);
    if (const CarriedSamples* kept = params.Carried.get(); isWide && kept) {
        if (kept->Describe(bitmap, CarriedModel::Gray)) return writeKept(kDeepGraymap, *kept);
        if (kept->Describe(bitmap, CarriedModel::Rgb)) return writeKept(kDeepPixmap, *kept);
    }
    if (params.SamplesPerPixel == 1 && HasOnlyGrays(bitmap)) {
        return write(isWide ? kWidenedGraymap : kGraymap, *ConvertedImage(bitmap, {ie24RGB}));
    }
    if (format == ieRGB48) return write(kDeepPixmap, bitmap);
    write(isWide ? kWidenedPixmap : kPixmap, *ConvertedImage(bitmap, {ie24RGB}));
}

}  // namespace
}  // namespace qm::pxm

namespace qm {

void PxmWriteImage(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress) {
    AbortOnFailure(progress, [&] { pxm::WriteImage(stream, bitmap, params, progress); });
}

}  // namespace qm
