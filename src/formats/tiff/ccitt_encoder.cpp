#include <cstdlib>

#include "formats/tiff/ccitt.h"
#include "formats/tiff/ccitt_codes.h"
#include "platform/arithmetic.h"

namespace qm {

using namespace ccitt;

namespace {

void Put(tiff::BitWriter& out, Code code) {
    out.Put(code.Bits, code.Length);
}

}  // namespace

CcittEncoder::CcittEncoder(CcittCoding coding, int width)
    : coding_(coding), width_(width), reference_(CeilDiv(width, 8), 0xFF) {}

void CcittEncoder::EncodeRow(const std::uint8_t* row) {
    const ByteView pixels(row, reference_.size());
    switch (coding_) {
        case CcittCoding::Huffman:
            CcittEncodeRuns1D(pixels);
            out_.AlignToByte();
            break;
        case CcittCoding::Group3:
            Put(out_, kEndOfLine);
            CcittEncodeRuns1D(pixels);
            break;
        case CcittCoding::Group3TwoD:
            Put(out_, kEndOfLine);
            out_.Put(isFirstRow_, 1);
            isFirstRow_ ? CcittEncodeRuns1D(pixels) : CcittEncodeRow2D(pixels);
            break;
        case CcittCoding::Group4: CcittEncodeRow2D(pixels); break;
    }
    std::ranges::copy(pixels, reference_.begin());
    isFirstRow_ = false;
}

Bytes CcittEncoder::Finish(int fillOrder) {
    if (coding_ == CcittCoding::Group3TwoD || coding_ == CcittCoding::Group4) Put(out_, kEndOfLine);
    if (coding_ == CcittCoding::Group4) Put(out_, kEndOfLine);
    Bytes data = out_.Take();
    if (fillOrder == tiff::kReversedFillOrder) tiff::ReverseFillOrder(data);
    return data;
}

void CcittEncoder::CcittPutRunLength(int run, bool white) {
    while (run >= kMakeUpStep) {
        const int makeUp = std::min(run - run % kMakeUpStep, kLongestMakeUp);
        Put(out_, RunCode(makeUp, white));
        run -= makeUp;
    }
    Put(out_, RunCode(run, white));
}

void CcittEncoder::CcittEncodeRuns1D(ByteView row) {
    bool white = true;
    for (int start = 0; start < width_; white = !white) {
        const int end = CcittFindChangingElement(row, start, width_, !white);
        CcittPutRunLength(end - start, white);
        start = end;
    }
}

// T.4 4.2.1.3.3, with its names for the changing elements.
void CcittEncoder::CcittEncodeRow2D(ByteView row) {
    bool white = true;
    for (int a0 = -1; a0 < width_;) {
        const int start = std::max(a0, 0);
        const int a1 = CcittFindChangingElement(row, start, width_, !white);
        const int b1 = FindReferenceChange(reference_, a0, width_, white);
        const int b2 = CcittFindChangingElement(reference_, b1, width_, white);
        if (b2 < a1) {
            Put(out_, kPassCode);
            a0 = b2;
        } else if (std::abs(a1 - b1) > kMaxVerticalDistance) {
            const int a2 = CcittFindChangingElement(row, a1, width_, white);
            Put(out_, kHorizontalCode);
            CcittPutRunLength(a1 - start, white);
            CcittPutRunLength(a2 - a1, !white);
            a0 = a2;
        } else {
            Put(out_, kVerticalCodes[a1 - b1 + kMaxVerticalDistance]);
            a0 = a1;
            white = !white;
        }
    }
}

}  // namespace qm
