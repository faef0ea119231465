#include "imagecore/encoding/xmp_block.h"

#include <string_view>

#include "platform/io/byte_writer.h"

namespace qm {
namespace {

constexpr std::string_view kNamespace = "http://ns.adobe.com/xap/1.0/";
constexpr std::string_view kNamespaceOfAnyVersion = kNamespace.substr(0, 24);

}  // namespace

std::optional<ByteView> IEXMPPacketStart(ByteView block) {
    if (block.size() <= kNamespace.size() + 1 || !StartsWith(block, kNamespaceOfAnyVersion)) return std::nullopt;
    const std::size_t terminator = AsChars(block).find('\0');
    if (terminator == std::string_view::npos) return std::nullopt;
    return block.subspan(terminator + 1);
}

bool IEReadXMPBlock(ByteView block, Bytes& packet) {
    const std::optional<ByteView> found = IEXMPPacketStart(block);
    if (found) packet = ToBytes(*found);
    return found.has_value();
}

Bytes IEBuildXMPBlock(ByteView packet) {
    ByteWriter block;
    block.Text(kNamespace);
    block.U8(0);
    block.Write(packet);
    return block.Take();
}

}  // namespace qm
