#include "specialformats/jpeg2000/code_stream_claims.h"

#include <algorithm>
#include <array>
#include <vector>

#include "formats/common/reading.h"
#include "platform/arithmetic.h"
#include "specialformats/jpeg2000/code_stream_markers.h"

namespace qm::jpeg2000 {
namespace {

constexpr int kShortestTileHeader = 14;  // a start-of-tile marker segment and a start-of-data marker
constexpr int kMostLevels = 32;
constexpr int kWidestPrecinct = 15;  // 2^15, also when a style names no precincts (A.6.1)

// On the reference grid, from the left and top edges to behind the right and bottom ones.
struct GridArea {
    std::int64_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

struct Sampling {
    int Across = 1, Down = 1;
};

// A coding style (A.6.1, A.6.2). Sides are powers of two; precincts are counted from the full resolution down, so that
// styles of other numbers of levels can be compared.
struct Coding {
    int Levels = 0;
    int Layers = 1;
    int BlockWidth = 6, BlockHeight = 6;
    std::array<int, kMostLevels + 1> PrecinctWidths, PrecinctHeights;

    Coding() {
        PrecinctWidths.fill(kWidestPrecinct);
        PrecinctHeights.fill(kWidestPrecinct);
    }
};

Coding ReadCoding(ByteReader& in, bool namesPrecincts) {
    Coding coding;
    coding.Levels = in.U8();
    if (coding.Levels > kMostLevels) throw CorruptInput("Impossible JPEG 2000 coding style");
    coding.BlockWidth = std::clamp(in.U8() + 2, 2, 10);
    coding.BlockHeight = std::clamp(in.U8() + 2, 2, 10);
    in.Skip(2);  // the code-block style and the transform
    for (int resolution = 0; namesPrecincts && resolution <= coding.Levels; ++resolution) {
        const int sides = in.U8();
        coding.PrecinctWidths[coding.Levels - resolution] = sides & 0xF;
        coding.PrecinctHeights[coding.Levels - resolution] = sides >> 4;
    }
    return coding;
}

// The most that any of the styles gives the codec to build, and the least that it gives the file to hold.
struct CodingBounds {
    Coding Most, Least;
    bool IsEmpty = true;

    void Add(const Coding& coding, bool namesLayers) {
        if (IsEmpty) {
            Most = Least = coding;
            IsEmpty = false;
            return;
        }
        Most.Levels = std::max(Most.Levels, coding.Levels);
        Least.Levels = std::min(Least.Levels, coding.Levels);
        if (namesLayers) {
            Most.Layers = std::max(Most.Layers, coding.Layers);
            Least.Layers = std::min(Least.Layers, coding.Layers);
        }
        Most.BlockWidth = std::min(Most.BlockWidth, coding.BlockWidth);
        Most.BlockHeight = std::min(Most.BlockHeight, coding.BlockHeight);
        for (int level = 0; level <= kMostLevels; ++level) {
            Most.PrecinctWidths[level] = std::min(Most.PrecinctWidths[level], coding.PrecinctWidths[level]);
            Most.PrecinctHeights[level] = std::min(Most.PrecinctHeights[level], coding.PrecinctHeights[level]);
            Least.PrecinctWidths[level] = std::max(Least.PrecinctWidths[level], coding.PrecinctWidths[level]);
            Least.PrecinctHeights[level] = std::max(Least.PrecinctHeights[level], coding.PrecinctHeights[level]);
        }
    }
};

// Reads the marker segments of a header up to the marker that ends it.
void ReadStyles(ByteReader& in, std::uint16_t end, int componentCount, CodingBounds& bounds) {
    while (true) {
        const std::uint16_t marker = in.U16();
        if (marker == end) return;
        const int length = in.U16();
        if (length < 2) throw CorruptInput("Damaged JPEG 2000 header");
        const std::int64_t next = in.Position() + length - 2;
        if (marker == kCodingStyle) {
            const int style = in.U8();
            in.Skip(1);  // the progression order
            const int layers = in.U16();
            in.Skip(1);  // the component transform
            Coding coding = ReadCoding(in, style & 1);
            coding.Layers = std::max(layers, 1);
            bounds.Add(coding, true);
        } else if (marker == kComponentCodingStyle) {
            in.Skip(componentCount < 257 ? 1 : 2);
            const int style = in.U8();
            bounds.Add(ReadCoding(in, style & 1), false);
        }
        in.Seek(next);
    }
}

// The headers of the tile parts, one behind the other by the lengths that they give (A.4.2). A length of 0 runs to
// the end of the code stream; what is cut is the codec's to find.
void ReadTileStyles(ByteReader& in, int componentCount, CodingBounds& bounds) try {
    std::int64_t start = in.Position() - 2;
    while (true) {
        in.Skip(4);  // the length of the segment and the tile's index
        const std::int64_t length = in.U32();
        in.Skip(2);  // the part's index and the count of parts
        ReadStyles(in, kStartOfData, componentCount, bounds);
        if (length < kShortestTileHeader || start + length + 2 > in.Size()) return;
        in.Seek(start + length);
        if (in.U16() != kStartOfTile) return;
        start += length;
    }
} catch (const EReadError&) {
}

// Grid cells of 2^side that the span from `start` to behind `end` touches.
std::int64_t Cells(std::int64_t start, std::int64_t end, int side) {
    return end > start ? CeilDiv(end, std::int64_t{1} << side) - (start >> side) : 0;
}

struct Structures {
    double CodeBlocks = 0, Precincts = 0;
};

// Of one component (B.5 to B.7): a code block lies within one precinct of its band.
Structures CountStructures(const Coding& coding, GridArea area, Sampling sampling) {
    const std::int64_t left = CeilDiv(area.Left, sampling.Across), right = CeilDiv(area.Right, sampling.Across);
    const std::int64_t top = CeilDiv(area.Top, sampling.Down), bottom = CeilDiv(area.Bottom, sampling.Down);
    Structures count;
    for (int level = 0; level <= coding.Levels; ++level) {
        const std::int64_t scale = std::int64_t{1} << level;
        const std::int64_t x0 = CeilDiv(left, scale), x1 = CeilDiv(right, scale);
        const std::int64_t y0 = CeilDiv(top, scale), y1 = CeilDiv(bottom, scale);
        if (x1 <= x0 || y1 <= y0) continue;
        const int precinctWidth = coding.PrecinctWidths[level], precinctHeight = coding.PrecinctHeights[level];
        count.Precincts += static_cast<double>(Cells(x0, x1, precinctWidth)) * Cells(y0, y1, precinctHeight);
        // Below the lowest resolution each band is half as wide and high, and so are its precincts.
        const bool isLowest = level == coding.Levels;
        const int shrink = isLowest ? 0 : 1;
        const int blockWidth = std::min(coding.BlockWidth, std::max(precinctWidth - shrink, 0));
        const int blockHeight = std::min(coding.BlockHeight, std::max(precinctHeight - shrink, 0));
        const std::int64_t bandWidth = CeilDiv(x1 - x0, 1 << shrink), bandHeight = CeilDiv(y1 - y0, 1 << shrink);
        const int bandCount = isLowest ? 1 : 3;
        count.CodeBlocks += static_cast<double>(bandCount) * CeilDiv(bandWidth, std::int64_t{1} << blockWidth) *
                            CeilDiv(bandHeight, std::int64_t{1} << blockHeight);
    }
    return count;
}

}  // namespace

bool ReadCodeStreamClaims(ByteReader& in, CodeStreamClaims& claims) {
    in.Order = ByteOrder::Big;
    if (in.U16() != kStartOfCodeStream || in.U16() != kImageSize) throw CorruptInput("No JPEG 2000 data");
    const std::int64_t sizeStart = in.Position();
    const std::int64_t sizeEnd = sizeStart + in.U16();
    in.Skip(2);  // the capabilities
    std::array<std::int64_t, 8> fields;
    for (std::int64_t& field : fields) field = in.U32();
    const auto [right, bottom, left, top, tileWidth, tileHeight, tileLeft, tileTop] = fields;
    const int componentCount = in.U16();
    if (tileWidth == 0 || tileHeight == 0 || tileLeft > left || tileTop > top) return false;
    claims.Size = {ClampInt(right - left), ClampInt(bottom - top)};
    claims.ComponentCount = componentCount;
    if (claims.Size.isEmpty() || componentCount == 0) throw CorruptInput("Impossible picture size");

    std::vector<Sampling> samplings(componentCount);
    for (Sampling& sampling : samplings) {
        in.Skip(1);  // the depth
        sampling = {.Across = in.U8(), .Down = in.U8()};
        if (sampling.Across == 0 || sampling.Down == 0) throw CorruptInput("Impossible JPEG 2000 sampling");
    }
    in.Seek(sizeEnd);
    CodingBounds bounds;
    ReadStyles(in, kStartOfTile, componentCount, bounds);
    ReadTileStyles(in, componentCount, bounds);
    if (bounds.IsEmpty) bounds.Add(Coding(), true);  // the codec refuses a stream without a style

    const GridArea area{.Left = left, .Top = top, .Right = right, .Bottom = bottom};
    double packets = 0;
    for (const Sampling& sampling : samplings) {
        const Structures most = CountStructures(bounds.Most, area, sampling);
        claims.CodeBlocks += most.CodeBlocks;
        claims.Precincts += most.Precincts;
        packets += CountStructures(bounds.Least, area, sampling).Precincts * bounds.Least.Layers;
    }
    const double tileCount =
        static_cast<double>(CeilDiv(right - tileLeft, tileWidth)) * CeilDiv(bottom - tileTop, tileHeight);
    // The packets of all tiles together hold no fewer precincts than those counted on the whole picture, where no tile
    // edge splits one.
    claims.FewestBytes = tileCount * kShortestTileHeader + packets;
    return true;
}

}  // namespace qm::jpeg2000
