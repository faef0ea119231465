// Binary data: owned, viewed, and as numbers in either byte order.
#pragma once

#include <QByteArray>
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace qm {

static_assert(std::endian::native == std::endian::little, "pixel rows hold their words in the processor's byte order");

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;
using ByteSpan = std::span<std::uint8_t>;

enum class ByteOrder : std::uint8_t { Little, Big };

inline ByteView AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
inline ByteView AsBytes(const char* text) {
    return AsBytes(std::string_view(text));
}
inline ByteView AsBytes(const QByteArray& data) {
    return AsBytes(std::string_view(data.constData(), data.size()));
}

inline std::string_view AsChars(ByteView data) {
    return {reinterpret_cast<const char*>(data.data()), data.size()};
}
inline Bytes ToBytes(ByteView data) {
    return {data.begin(), data.end()};
}
inline QByteArray ToByteArray(ByteView data) {
    return {AsChars(data).data(), std::ssize(data)};
}

inline bool StartsWith(ByteView data, std::string_view prefix) {
    return AsChars(data).starts_with(prefix);
}

template <typename T>
concept Scalar = std::is_arithmetic_v<T> || std::is_enum_v<T>;

// Reads a number at any alignment. The caller has checked the bounds; parsers use ByteReader instead.
template <Scalar T>
T Load(const std::uint8_t* source, ByteOrder order = ByteOrder::Little) {
    std::array<std::uint8_t, sizeof(T)> raw;
    std::memcpy(raw.data(), source, sizeof(T));
    if (order == ByteOrder::Big) std::reverse(raw.begin(), raw.end());
    if constexpr (std::is_same_v<T, bool>) {
        return raw[0] != 0;
    } else {
        return std::bit_cast<T>(raw);
    }
}

template <Scalar T>
void Store(std::uint8_t* target, std::type_identity_t<T> value, ByteOrder order = ByteOrder::Little) {
    std::memcpy(target, &value, sizeof(T));
    if (order == ByteOrder::Big) std::reverse(target, target + sizeof(T));
}

}  // namespace qm
