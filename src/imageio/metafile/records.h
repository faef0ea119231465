// The two file formats: splitting a file into records, and turning those into calls of the player.
#pragma once

#include <QRectF>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/io/byte_reader.h"

namespace qm::metafile {

class Player;

inline constexpr int kPixelsPerInch = 96;

// A record shorter than its own size and type cannot be stepped over: the file is damaged there, not cut short.
inline constexpr char kMalformedRecord[] = "Malformed metafile record";

struct Record {
    std::uint32_t Type;
    Bytes Parameters;
};

struct Contents {
    bool Enhanced = false;
    QSize Size{0, 0};
    QRectF Frame;           // what the picture shows: in pixels of an EMF's reference device, in a WMF's logical units
    QSizeF PixelsPerMeter;  // of that device
    std::vector<Record> Records;
};

// These throw EReadError.
Contents ReadWmf(ByteReader& in);
Contents ReadEmf(ByteReader& in);

void PlayWmf(const Contents& contents, Player& player);
void PlayEmf(const Contents& contents, Player& player);

// One damaged record does not spoil the others, but the end of the player's time ends them all.
void ForEachRecord(const Contents& contents, const Player& player,
                   const std::function<void(std::uint32_t type, ByteReader& in)>& play);

}  // namespace qm::metafile
