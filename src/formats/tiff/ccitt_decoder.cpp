#include <array>

#include "formats/tiff/ccitt.h"
#include "formats/tiff/ccitt_codes.h"
#include "imagecore/bitmap/pixel_runs.h"
#include "platform/arithmetic.h"

namespace qm {

using namespace ccitt;

namespace {

constexpr int kLongestCode = 13;
constexpr int kEndOfLineZeros = 11;

struct RunEntry {
    std::uint16_t Run = 0;
    std::uint8_t CodeLength = 0;  // 0: no run has such a code
};

// Indexed by the next kLongestCode bits.
using RunTable = std::array<RunEntry, 1 << kLongestCode>;

constexpr RunTable MakeRunTable(bool white) {
    RunTable table{};
    for (std::uint16_t run = 0; run <= kLongestMakeUp; run += run < kMakeUpStep ? 1 : kMakeUpStep) {
        const Code code = RunCode(run, white);
        const int freeBits = kLongestCode - code.Length;
        std::fill_n(table.begin() + (code.Bits << freeBits), 1 << freeBits, RunEntry{run, code.Length});
    }
    return table;
}

constexpr RunTable kWhiteRuns = MakeRunTable(true);
constexpr RunTable kBlackRuns = MakeRunTable(false);

RunEntry CcittDecodeRunCode(const tiff::BitReader& in, bool white) {
    return (white ? kWhiteRuns : kBlackRuns)[in.Peek(kLongestCode)];
}

bool Accept(tiff::BitReader& in, Code code) {
    if (in.Peek(code.Length) != code.Bits) return false;
    in.Position += code.Length;
    return true;
}

// a1 - b1, if a vertical mode comes next.
std::optional<int> AcceptVerticalMode(tiff::BitReader& in) {
    for (const int distance : {0, -1, 1, -2, 2, -3, 3}) {
        if (Accept(in, kVerticalCodes[distance + kMaxVerticalDistance])) return distance;
    }
    return std::nullopt;
}

}  // namespace

CcittDecoder::CcittDecoder(ByteView data, CcittCoding coding, int width, bool acceptsFill)
    : in_(data),
      coding_(coding),
      width_(width),
      acceptsFill_(acceptsFill || coding != CcittCoding::Group4),
      reference_(CeilDiv(width, 8), 0xFF) {}

void CcittDecoder::DecodeRow(std::uint8_t* row) {
    row_ = row;
    a0_ = -1;
    white_ = true;
    std::fill_n(row, reference_.size(), 0xFF);
    if (coding_ == CcittCoding::Huffman || coding_ == CcittCoding::Group3) {
        CcittDecode1DRow();
        if (coding_ == CcittCoding::Huffman) in_.AlignToByte();
    } else {
        CcittDecode2DRow();
        std::copy_n(row, reference_.size(), reference_.begin());
    }
}

void CcittDecoder::Extend(int end, bool white) {
    const int start = std::max(a0_, 0);
    a0_ = std::clamp(end, start, width_);
    if (!white) FillBits(row_, start, a0_ - start, false);
}

// Consumes the next 1 bit, and answers the number of zeros that stood before it.
int CcittDecoder::SkipToNextOne() {
    const std::size_t start = in_.Position;
    while (!in_.AtEnd() && in_.Read(1) == 0) continue;
    return ClampInt(static_cast<std::int64_t>(in_.Position - start) - 1);
}

void CcittDecoder::CcittDecode1DRow() {
    for (bool owesTerminator = false; a0_ < width_ || owesTerminator;) {
        if (in_.AtEnd()) return Extend(width_, white_);
        const RunEntry code = CcittDecodeRunCode(in_, white_);
        if (code.CodeLength == 0) {
            // All that is no run's code begins with eight zeros: an EOL with its fill, or noise.
            if (SkipToNextOne() >= kEndOfLineZeros && a0_ >= 0) return Extend(width_, white_);
            continue;
        }
        in_.Position += code.CodeLength;
        Extend(std::max(a0_, 0) + code.Run, white_);
        owesTerminator = code.Run >= kMakeUpStep;
        if (!owesTerminator) white_ = !white_;
    }
}

void CcittDecoder::CcittDecode2DRow() {
    const std::size_t rowStart = in_.Position;
    while (a0_ < width_ && !in_.AtEnd()) {
        const std::size_t codeStart = in_.Position;
        if (const std::optional<int> distance = AcceptVerticalMode(in_)) {
            Extend(FindReferenceChange(reference_, a0_, width_, white_) + *distance, white_);
            white_ = !white_;
        } else if (Accept(in_, kHorizontalCode)) {
            DecodeHorizontalMode();
        } else if (Accept(in_, kPassCode)) {
            const int b1 = FindReferenceChange(reference_, a0_, width_, white_);
            Extend(CcittFindChangingElement(reference_, b1, width_, white_), white_);
        } else if (Accept(in_, kUncompressed2DCode) || Accept(in_, kUncompressed1DCode)) {
            DecodeUncompressedMode();
        } else if (SkipEndOfLine()) {
            // An EOL that opens the row is followed by a bit that tells its coding. Any other belongs to the next row.
            if (codeStart != rowStart) {
                in_.Position = codeStart;
                return Extend(width_, white_);
            }
            if (in_.Read(1) != 0) return CcittDecode1DRow();
        }
    }
}

// Passes over twelve bits that are no mode's code. True when they are an EOL, or fill that leads to one.
bool CcittDecoder::SkipEndOfLine() {
    if (in_.Read(kEndOfLine.Length) == kEndOfLine.Bits) return true;
    if (acceptsFill_) SkipToNextOne();
    return acceptsFill_;
}

// Make-up codes and their terminating code; nothing when something else comes between.
std::optional<int> CcittDecoder::ReadRun(bool white) {
    for (int run = 0;;) {
        const RunEntry code = CcittDecodeRunCode(in_, white);
        if (code.CodeLength == 0) return std::nullopt;
        in_.Position += code.CodeLength;
        run = std::min(run + code.Run, width_);
        if (code.Run < kMakeUpStep) return run;
    }
}

void CcittDecoder::DecodeHorizontalMode() {
    const std::optional<int> first = ReadRun(white_);
    const std::optional<int> second = first ? ReadRun(!white_) : std::nullopt;
    if (!first || !second) return;
    Extend(std::max(a0_, 0) + *first, white_);
    Extend(a0_ + *second, !white_);
}

// T.4 table 5: a code word is some zeros and a one.
void CcittDecoder::DecodeUncompressedMode() {
    constexpr int kOnlyWhiteZeros = 5;
    constexpr int kFirstExitZeros = 6;
    a0_ = std::max(a0_, 0);
    while (a0_ < width_ && in_.Peek(kEndOfLineZeros) != 0) {
        const int zeros = SkipToNextOne();
        if (zeros >= kFirstExitZeros) {
            Extend(a0_ + zeros - kFirstExitZeros, true);
            white_ = in_.Read(1) == 0;
            return;
        }
        Extend(a0_ + zeros, true);
        if (zeros < kOnlyWhiteZeros) Extend(a0_ + 1, false);
    }
}

}  // namespace qm
