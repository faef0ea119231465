#include "imagecore/encoding/ascii_encoders.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/arithmetic.h"
#include "platform/io/stream.h"

namespace qm {
namespace {

constexpr std::size_t kLongestRun = 128;

// Cuts up to `count` bytes off the front.
ByteView Take(ByteView& data, std::size_t count) {
    const ByteView front = data.first(std::min(count, data.size()));
    data = data.subspan(front.size());
    return front;
}

void Append(Bytes& out, ByteView data) {
    out.insert(out.end(), data.begin(), data.end());
}

// The first byte is the most significant; missing bytes are 0.
std::uint32_t PackGroup(ByteView group, std::size_t fullSize) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < fullSize; ++i) value = value << 8 | (i < group.size() ? group[i] : 0);
    return value;
}

// How many bytes from the front all equal, or all differ from, the one before them.
std::size_t RunLength(ByteView data, bool repeating) {
    const std::size_t limit = std::min(data.size(), kLongestRun);
    std::size_t length = 1;
    while (length < limit && (data[length] == data[length - 1]) == repeating) ++length;
    return length;
}

}  // namespace

int IEASCII85Group(ByteView group, Bytes& out) {
    std::uint32_t value = PackGroup(group, 4);
    if (value == 0 && group.size() == 4) {
        out.push_back('z');
        return 1;
    }
    std::array<std::uint8_t, 5> digits{};
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit, value /= 85) {
        *digit = static_cast<std::uint8_t>('!' + value % 85);
    }
    Append(out, ByteView(digits).first(group.size() + 1));
    return static_cast<int>(group.size()) + 1;
}

Bytes IEASCII85Encode(ByteView data, std::int64_t* characterCount) {
    constexpr int kFullLine = 75;
    Bytes out;
    int column = 0;
    while (!data.empty()) {
        const int written = IEASCII85Group(Take(data, 4), out);
        if (characterCount) *characterCount += written;
        column += written;
        if (column >= kFullLine) {
            Append(out, AsBytes("\r\n"));
            column = 0;
        }
    }
    Append(out, AsBytes("~>\r\n"));
    return out;
}

Bytes IERunLengthEncode(ByteView data) {
    constexpr std::uint8_t kEndMark = 128;
    Bytes out;
    while (!data.empty()) {
        const bool repeating = data.size() > 1 && data[1] == data[0];
        const ByteView run = Take(data, RunLength(data, repeating));
        out.push_back(static_cast<std::uint8_t>(repeating ? 257 - run.size() : run.size() - 1));
        Append(out, repeating ? run.first(1) : run);
    }
    out.push_back(kEndMark);
    return out;
}

std::array<char, 4> IEBase64EncodeGroup(ByteView group) {
    constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const std::uint32_t value = PackGroup(group, 3);
    std::array<char, 4> characters{};
    for (std::size_t i = 0; i < characters.size(); ++i) {
        characters[i] = i <= group.size() ? kAlphabet[value >> (18 - 6 * i) & 0x3F] : '=';
    }
    return characters;
}

void IEStreamToBase64Text(TStream& source, TStream& text, int lineLength) {
    const std::size_t bytesPerLine = std::size_t{3} * CeilDiv(std::max(lineLength, 1), 4);
    const Bytes data = source.ReadToEnd();
    std::string lines;
    for (ByteView rest = data; !rest.empty(); lines += "\r\n") {
        for (ByteView line = Take(rest, bytesPerLine); !line.empty();) {
            const auto characters = IEBase64EncodeGroup(Take(line, 3));
            lines.append(characters.begin(), characters.end());
        }
    }
    text.WriteBuffer(AsBytes(std::string_view(lines)));
}

}  // namespace qm
