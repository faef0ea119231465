// What the headers of a JPEG 2000 code stream claim, read before the codec takes memory for any of it: the codec
// builds every precinct and code block of a tile as soon as it has read the tile's header.
#pragma once

#include <QSize>
#include <cstdint>

#include "platform/io/byte_reader.h"

namespace qm::jpeg2000 {

struct CodeStreamClaims {
    QSize Size;
    int ComponentCount = 0;
    // The tile-part headers, and an empty packet (15444-1 B.10) for each precinct of each layer: what the densest
    // coding needs.
    double FewestBytes = 0;
    // What the codec makes of all tiles, by the smallest code blocks and precincts that any header names for a
    // component.
    double CodeBlocks = 0;
    double Precincts = 0;
};

// Reads the size marker (A.5.1), the coding styles of the main header (A.6.1, A.6.2) and those of every tile-part
// header that the tile-part lengths lead to. False when the size marker names no tiles. Throws CorruptInput for a
// picture of no pixels or components and EReadError when the main header is cut.
bool ReadCodeStreamClaims(ByteReader& in, CodeStreamClaims& claims);

}  // namespace qm::jpeg2000
