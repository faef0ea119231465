// Fields at fixed places of a camera file, in the reader's byte order.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "platform/io/byte_reader.h"
#include "platform/text_encoding.h"

namespace qm::raw {

inline constexpr int kMaxNameLength = 63;

template <Scalar T>
T ValueAt(ByteReader& in, std::int64_t position) {
    in.Seek(position);
    return in.Get<T>();
}

template <std::size_t Count, Scalar T = std::uint16_t>
std::array<T, Count> ValuesAt(ByteReader& in, std::int64_t position) {
    in.Seek(position);
    std::array<T, Count> values;
    for (T& value : values) value = in.Get<T>();
    return values;
}

// As many of the bytes as the file has.
inline ByteView BytesAt(ByteReader& in, std::int64_t position, std::int64_t count) {
    in.Seek(std::clamp<std::int64_t>(position, 0, in.Size()));
    return in.Peek(count);
}

inline QString NameFrom(ByteView text) {
    return DecodeText(UpToZero(text.first(std::min<std::size_t>(text.size(), kMaxNameLength))));
}

// 0, which stands for an unknown ratio, when there is nothing to divide by.
inline float Ratio(double numerator, double denominator) {
    return denominator == 0 ? 0 : static_cast<float>(numerator / denominator);
}

// For details that a file can do without: one that lies outside the file is passed over.
template <typename Read>
void ReadIfPresent(const Read& read) {
    try {
        read();
    } catch (const TruncatedInput&) {
    }
}

}  // namespace qm::raw
