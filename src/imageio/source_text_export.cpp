// SaveAsPascalConst: a picture as text that can be compiled into a program.
#include <QRegularExpression>
#include <algorithm>
#include <utility>

#include "imagecore/bitmap/color_words.h"
#include "imagecore/encoding/ascii_encoders.h"
#include "imagecore/streams/file_names.h"
#include "imagecore/streams/stream_routines.h"
#include "imageio/lumivex_io.h"
#include "platform/io/atomic_file.h"
#include "platform/io/memory_stream.h"
#include "platform/scoped.h"

namespace qm {
namespace {

struct ByteListStyle {
    const char* Indent;
    const char* Prefix;
    const char* Closing;
};

void WriteByteList(TStream& text, ByteView data, const ByteListStyle& style) {
    constexpr int kLineLength = 70;
    QString line;
    for (std::size_t i = 0; i < data.size(); ++i) {
        line += style.Prefix + QString("%1").arg(data[i], 2, 16, QChar('0')).toUpper();
        if (i + 1 == data.size()) break;
        line += ',';
        if (line.size() > kLineLength) IEStreamWriteLine(text, style.Indent + std::exchange(line, {}));
    }
    IEStreamWriteLine(text, style.Indent + line + style.Closing);
}

void WritePascalConstant(TStream& text, ByteView data, const QString& fileName) {
    const QString name = IEExtractFileNameW(fileName).replace(QRegularExpression("[^A-Za-z0-9_]"), "_");
    IEStreamWriteLine(text, "const");
    IEStreamWriteLine(text, QString("  %1_Size = %2;").arg(name).arg(data.size()));
    IEStreamWriteLine(text, QString("  %1 : array [0..%1_Size-1] of byte = (").arg(name));
    WriteByteList(text, data, {.Indent = "    ", .Prefix = "$", .Closing = ");"});
}

void WriteHexBytes(TStream& text, ByteView data) {
    IEStreamWriteLine(text, QString("// Size=%1").arg(data.size()));
    WriteByteList(text, data, {.Indent = "", .Prefix = "0x", .Closing = ""});
}

void WriteAsciiArt(TStream& text, const TIEBitmap& bitmap) {
    constexpr std::string_view kShades = "W@#*+:., ";
    constexpr int kShadeCount = kShades.size();
    for (int y = 0; y < bitmap.GetHeight(); ++y) {
        QString line;
        for (const TRGB color : std::span(bitmap.Row<TRGB>(y), bitmap.GetWidth())) {
            line += QLatin1Char(kShades[std::clamp(IERGBToGray(color) * kShadeCount / 255, 0, kShadeCount - 1)]);
        }
        IEStreamWriteLine(text, line);
    }
}

}  // namespace

void TLumivexIO::SaveAsPascalConst(const QString& fileName, TIEFileFormatId fileType, SourceTextMode mode) {
    TMemoryStream image;
    Aborting = false;
    if (mode < SourceTextMode::AsciiArt) {
        const ScopedValue synchronous(AsyncMode, false);
        SaveToStream(image, fileType);
        if (image.GetSize() == 0) Aborting = true;
        if (Aborting) return;
        image.SetPosition(0);
    }

    TMemoryStream text;
    switch (mode) {
        case SourceTextMode::PascalConstant: WritePascalConstant(text, image.Data(), fileName); break;
        case SourceTextMode::HexBytes: WriteHexBytes(text, image.Data()); break;
        case SourceTextMode::Base64: IEStreamToBase64Text(image, text); break;
        case SourceTextMode::AsciiArt:
            if (PrepareBitmap({ie24RGB})) WriteAsciiArt(text, *GetIEBitmap());
            break;
    }
    WriteFile(fileName, text.Data());
    Params.FileName = fileName;
}

}  // namespace qm
