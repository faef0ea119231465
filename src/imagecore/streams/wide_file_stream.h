// A file stream that is opened with the library's mode words.
#pragma once

#include <QString>
#include <cstdint>

#include "platform/io/file_stream.h"

namespace qm {

// A mode is fmCreate, or one kind of access combined with one kind of sharing.
inline constexpr std::uint16_t fmCreate = 0xFFFF;
inline constexpr std::uint16_t fmOpenRead = 0x00;
inline constexpr std::uint16_t fmOpenWrite = 0x01;
inline constexpr std::uint16_t fmOpenReadWrite = 0x02;
inline constexpr std::uint16_t fmShareExclusive = 0x10;
inline constexpr std::uint16_t fmShareDenyWrite = 0x20;
inline constexpr std::uint16_t fmShareDenyRead = 0x30;
inline constexpr std::uint16_t fmShareDenyNone = 0x40;

// The sharing is checked but keeps nobody out: this system has no mandatory file locks.
class TIEWideFileStream : public TFileStream {
public:
    // Throws EFCreateError or EFOpenError.
    TIEWideFileStream(const QString& fileName, std::uint16_t mode);
};

}  // namespace qm
