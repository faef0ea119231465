// The fax codings of ITU-T T.4 and T.6. Rows are those of an ie1g bitmap: most significant bit first, 1 is white.
#pragma once

#include <cstdint>
#include <optional>

#include "formats/tiff/bit_packing.h"

namespace qm {

enum class CcittCoding : std::uint8_t {
    Huffman,     // one-dimensional rows, each beginning on a byte boundary
    Group3,      // one-dimensional rows, each behind an EOL
    Group3TwoD,  // each row behind an EOL and a bit that tells its coding; all but the first are two-dimensional
    Group4,      // two-dimensional rows, and two EOLs at the end
};

// Codes one strip or page.
class CcittEncoder {
public:
    CcittEncoder(CcittCoding coding, int width);

    void EncodeRow(const std::uint8_t* row);
    // Ends the data on a byte boundary and hands it over.
    Bytes Finish(int fillOrder = 1);

private:
    void CcittPutRunLength(int run, bool white);
    void CcittEncodeRuns1D(ByteView row);
    void CcittEncodeRow2D(ByteView row);

    CcittCoding coding_;
    int width_;
    Bytes reference_;
    bool isFirstRow_ = true;
    tiff::BitWriter out_;
};

// Never fails: bits that are no code are passed over, and where the data ends the rest stays white.
class CcittDecoder {
public:
    // The data, in fill order 1, must outlive the decoder. Fill bits before an EOL are accepted in Group 4 only with
    // `acceptsFill`, and always in the other codings.
    CcittDecoder(ByteView data, CcittCoding coding, int width, bool acceptsFill = false);

    bool AtEnd() const { return in_.AtEnd(); }
    void DecodeRow(std::uint8_t* row);

private:
    void CcittDecode1DRow();
    void CcittDecode2DRow();
    void DecodeHorizontalMode();
    void DecodeUncompressedMode();
    std::optional<int> ReadRun(bool white);
    int SkipToNextOne();
    bool SkipEndOfLine();
    // Moves a0 on to `end`, over pixels of one colour.
    void Extend(int end, bool white);

    tiff::BitReader in_;
    CcittCoding coding_;
    int width_;
    bool acceptsFill_;
    Bytes reference_;
    std::uint8_t* row_ = nullptr;
    int a0_ = 0;  // T.4 4.2.1.3.1; -1 is the white pixel imagined before the row
    bool white_ = true;
};

}  // namespace qm
