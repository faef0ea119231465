// Lets one list of fields describe a little-endian record for both writing and reading.
#pragma once

#include <QString>
#include <QUuid>
#include <type_traits>

#include "platform/io/stream.h"
#include "platform/rect.h"
#include "platform/text_encoding.h"

namespace qm {

// That many bytes, written as zeros and ignored when read.
struct Unused {
    std::size_t Size;
};

// Numbers and enumerations take their own size; texts and blocks follow their int32 length.
class FieldWriter {
public:
    explicit FieldWriter(TStream& stream) : stream_(stream) {}

    void operator()(const auto&... fields) { (Put(fields), ...); }

private:
    template <typename T>
    requires std::is_arithmetic_v<T>
    void Put(T value) { stream_.WriteValue<T>(value); }
    template <typename T>
    requires std::is_enum_v<T>
    void Put(T value) { Put(static_cast<std::underlying_type_t<T>>(value)); }
    void Put(Unused gap) { stream_.WriteBuffer(Bytes(gap.Size)); }
    void Put(QPoint point) { (*this)(point.x(), point.y()); }
    void Put(const TRect& rect) { (*this)(rect.Left, rect.Top, rect.Right, rect.Bottom); }
    void Put(const QUuid& guid) {
        (*this)(guid.data1, guid.data2, guid.data3);
        stream_.WriteBuffer(guid.data4);
    }
    void Put(const QString& text) { Put(EncodeText(text)); }
    void Put(const Bytes& block) {
        Put(static_cast<std::int32_t>(block.size()));
        stream_.WriteBuffer(block);
    }

    TStream& stream_;
};

// Throws TruncatedInput where the stream ends early.
class FieldReader {
public:
    explicit FieldReader(TStream& stream) : stream_(stream) {}

    void operator()(auto&&... fields) { (Get(fields), ...); }

private:
    template <typename T>
    requires std::is_arithmetic_v<T>
    void Get(T& value) { value = stream_.ReadValue<T>(); }
    template <typename T>
    requires std::is_enum_v<T>
    void Get(T& value) { value = static_cast<T>(stream_.ReadValue<std::underlying_type_t<T>>()); }
    void Get(Unused gap) { stream_.ReadBytes(gap.Size); }
    void Get(QPoint& point) { (*this)(point.rx(), point.ry()); }
    void Get(TRect& rect) { (*this)(rect.Left, rect.Top, rect.Right, rect.Bottom); }
    void Get(QUuid& guid) {
        (*this)(guid.data1, guid.data2, guid.data3);
        stream_.ReadBuffer(guid.data4);
    }
    void Get(QString& text) { text = DecodeText(ReadBlock()); }
    void Get(Bytes& block) { block = ReadBlock(); }
    Bytes ReadBlock() { return stream_.ReadBytes(std::max(stream_.ReadValue<std::int32_t>(), 0)); }

    TStream& stream_;
};

// Fills in a number that was not known when its place was written, and returns to where the stream stood.
template <typename T>
void PatchValue(TStream& stream, std::int64_t position, T value) {
    const std::int64_t resume = stream.GetPosition();
    stream.SetPosition(position);
    stream.WriteValue<T>(value);
    stream.SetPosition(resume);
}

}  // namespace qm
