// The tags of one page that say how its pixels are stored.
#pragma once

#include <QSize>
#include <array>
#include <cstdint>
#include <vector>

#include "metadata/io_params.h"
#include "metadata/tiff/directory_reader.h"

namespace qm::tiff {

struct TTIFFVars {
    // With `oneTile` the page is as large as a tile. Throws CorruptInput when the samples differ in depth.
    TTIFFVars(const TTiffDirectory& directory, bool oneTile);

    ByteOrder Order;
    QSize Size;
    int SamplesPerPixel;
    int BitsPerSample;
    SampleFormat SampleKind;  // of every sample; undefined ones count as unsigned
    Photometric Interpretation;
    Compression Coding;
    int PlanarConfig;
    int FillOrder;
    int Predictor;
    int T4Options;
    std::vector<std::uint32_t> ExtraSamples;
    std::vector<TRGB> ColorMap;
    QSize Subsampling;
    QString Software;

    // Strips and tiles are both blocks: a strip is as wide as the page.
    bool IsTiled;
    QSize BlockSize;
    std::vector<std::uint32_t> BlockOffsets;
    std::vector<std::uint32_t> BlockByteCounts;

    Bytes JpegTables;
    int JpegProc;
    std::uint32_t JpegInterchangeOffset;
    std::uint32_t JpegInterchangeLength;

    bool Holds(int samples, int bits) const { return SamplesPerPixel == samples && BitsPerSample == bits; }
    bool IsGray() const {
        return Interpretation == Photometric::WhiteIsZero || Interpretation == Photometric::BlackIsZero;
    }
    bool IsFax() const { return Coding >= Compression::Huffman && Coding <= Compression::Group4; }
    bool IsDeflated() const { return Coding == Compression::Deflate || Coding == Compression::AdobeDeflate; }
    bool IsOldJpeg() const;
    bool IsPlanar() const { return PlanarConfig == kPlanar && SamplesPerPixel > 1; }
    bool HasAlpha() const;
    int FirstExtraSample() const { return ExtraSamples.empty() ? 0 : static_cast<int>(ExtraSamples.front()); }
};

// The tags whose blocks a page's directory leaves in the file, for DescribePage to copy where they are kept.
inline constexpr std::array<int, 5> kPageBlocks = {kXmp, kAnnotations, kIptc, kPhotoshopResources, kIccProfile};

// Describes the page in the parameter set, with its metadata but for the EXIF and GPS directories. Its blocks are
// read from `file`, and what the parameters keep of them is counted in the load's budget.
void DescribePage(const TTIFFVars& page, const TTiffDirectory& directory, TiffDirectoryReader& file,
                  TIOParamsVals& params);

// A missing or impossible resolution gives the library's default with `useDefault`, and else 0.
void DescribeResolution(const TTiffDirectory& directory, bool useDefault, TIOParamsVals& params);

}  // namespace qm::tiff
