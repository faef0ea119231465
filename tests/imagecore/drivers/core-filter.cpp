// Passes standard input through one routine of the image core, so that outside tools can judge the result.

#include <QByteArray>
#include <QFile>
#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "imagecore/bitmap/bitmap.h"
#include "imagecore/color/pixel_run.h"
#include "imagecore/encoding/ascii_encoders.h"
#include "imagecore/library/settings.h"
#include "imagecore/orientation/exif_orientation.h"
#include "imagecore/streams/simple_streams.h"
#include "imagecore/streams/zlib_streams.h"
#include "platform/io/file_stream.h"
#include "platform/io/memory_stream.h"

namespace qm {
namespace {

using Arguments = std::vector<std::string>;

Bytes Base64(ByteView input, const Arguments&) {
    TIEMemStream source(input);
    TMemoryStream text;
    IEStreamToBase64Text(source, text);
    return text.Take();
}

// LEVEL
Bytes Deflate(ByteView input, const Arguments& arguments) {
    TMemoryStream packed;
    TZCompressionStream deflater(packed, static_cast<TZCompressionLevel>(std::stoi(arguments.at(0))));
    deflater.WriteBuffer(input);
    deflater.Finish();
    return packed.Take();
}

// FROM TO [SOURCE-PROFILE]
Bytes ConvertRun(ByteView input, const Arguments& arguments) {
    constexpr std::array<std::size_t, 9> kPixelSizes{3, 3, 4, 6, 3, 1, 6, 6, 3};
    const auto from = static_cast<TIEColorRunFormat>(std::stoi(arguments.at(0)));
    const auto to = static_cast<TIEColorRunFormat>(std::stoi(arguments.at(1)));
    ICCProfileSet profiles;
    if (arguments.size() > 2) {
        IEColorManagement = true;
        profiles.GetInputICCProfile().LoadFromBuffer(ReadFile(QString::fromStdString(arguments[2])));
    }
    const std::size_t count = input.size() / kPixelSizes.at(from);
    Bytes output(count * kPixelSizes.at(to));
    ConvertPixelRun(input.data(), from, output.data(), to, static_cast<int>(count), &profiles);
    return output;
}

// ORIENTATION WIDTH, on rows of grey bytes. The width of the result comes first, as one byte.
Bytes Orient(ByteView input, const Arguments& arguments) {
    const int width = std::stoi(arguments.at(1));
    TIEBitmap bitmap(width, static_cast<int>(input.size()) / width, ie8g);
    for (int i = 0; i < std::ssize(input); ++i) bitmap.SetBytePixel(i % width, i / width, input[i]);
    IEApplyExifOrientation(bitmap, std::stoi(arguments.at(0)));

    Bytes output{static_cast<std::uint8_t>(bitmap.GetWidth())};
    for (int y = 0; y < bitmap.GetHeight(); ++y) {
        for (int x = 0; x < bitmap.GetWidth(); ++x) output.push_back(bitmap.GetBytePixel(x, y));
    }
    return output;
}

const std::map<std::string, std::function<Bytes(ByteView, const Arguments&)>> kRoutines = {
    {"ascii85", [](ByteView input, const Arguments&) { return IEASCII85Encode(input); }},
    {"run-length", [](ByteView input, const Arguments&) { return IERunLengthEncode(input); }},
    {"inflate", [](ByteView input, const Arguments&) { return ZDecompressBuffer(input); }},
    {"base64", Base64},
    {"deflate", Deflate},
    {"convert", ConvertRun},
    {"orient", Orient},
};

}  // namespace
}  // namespace qm

int main(int argc, char** argv) try {
    const qm::Arguments words(argv, argv + argc);
    QFile input;
    input.open(stdin, QIODevice::ReadOnly);
    const QByteArray data = input.readAll();
    const qm::Bytes output = qm::kRoutines.at(words.at(1))(qm::AsBytes(data), {words.begin() + 2, words.end()});
    if (!output.empty()) std::fwrite(output.data(), 1, output.size(), stdout);
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
}
