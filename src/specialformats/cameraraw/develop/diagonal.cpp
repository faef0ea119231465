// Turns a picture by 45 degrees. Its pixels land on the black squares of a chessboard, and the others are filled in.
#include <algorithm>

#include "imagecore/bitmap/staging.h"
#include "platform/arithmetic.h"
#include "specialformats/cameraraw/develop/stages.h"

namespace qm::raw {
namespace {

template <typename Color>
class DiagonalRotation {
public:
    DiagonalRotation(const TIEBitmap& source, int cornerColumn) : source_(source) {
        const std::span<const Color> top(source.Row<Color>(0), source.GetWidth());
        const auto isLit = [](Color color) { return color.R != 0 || color.G != 0 || color.B != 0; };
        const int firstLit = std::ranges::find_if(top, isLit) - top.begin();
        const int lastLit = top.rend() - std::find_if(top.rbegin(), top.rend(), isLit) - 1;
        pairs_ = lastLit < 0 ? cornerColumn : lastLit;
        height_ = 2 * (source.GetWidth() - (lastLit < 0 ? cornerColumn : firstLit)) - 4;
        const bool fits = std::int64_t{pairs_} * height_ <= std::int64_t{source.GetWidth()} * source.GetHeight();
        if (pairs_ <= 0 || height_ <= 0 || !fits) throw CorruptInput("The sensor does not fit its frame");
        work_.resize(CheckedSize(pairs_, height_));
    }

    TIEBitmap Upright() {
        Scatter();
        TIEBitmap upright = NewBitmap({2 * pairs_, height_}, source_.GetPixelFormat());
        for (int row = 1; row < height_; ++row) {
            Color* target = upright.Row<Color>(row - 1);
            for (int x = 1; x < 2 * pairs_; ++x) {
                if ((row + x) % 2 == 0) {
                    target[x] = Work(row, x / 2);
                } else if (row < height_ - 1 && x < 2 * pairs_ - 1) {
                    target[x] = MeanAround(row, x / 2);
                }
            }
        }
        return upright;
    }

private:
    Color& Work(int row, int pair) { return work_[std::size_t{1} * row * pairs_ + pair]; }

    void Scatter() {
        for (int y = 0; y < source_.GetHeight(); ++y) {
            const Color* pixels = source_.Row<Color>(y);
            for (int x = 0; x < source_.GetWidth(); ++x) {
                const int row = y + x - (pairs_ + 1) + 6;
                const int pair = (x + pairs_ - y - 1) / 2;
                if (row >= 0 && row < height_ && pair >= 0 && pair < pairs_) Work(row, pair) = pixels[x];
            }
        }
    }

    Color MeanAround(int row, int pair) {
        const std::array around{Work(row - 1, pair), Work(row + 1, pair), Work(row, pair),
                                Work(row, row % 2 ? pair - 1 : pair + 1)};
        Color mean;
        for (const auto channel : {&Color::R, &Color::G, &Color::B}) {
            mean.*channel = (around[0].*channel + around[1].*channel + around[2].*channel + around[3].*channel) >> 2;
        }
        return mean;
    }

    const TIEBitmap& source_;
    int pairs_;  // of pixels in an upright row
    int height_;
    std::vector<Color> work_;
};

}  // namespace

void RawRotateDiagonal(TIEBitmap& bitmap, int cornerColumn) {
    bitmap = bitmap.GetPixelFormat() == ieRGB48 ? DiagonalRotation<TRGB48>(bitmap, cornerColumn).Upright()
                                                : DiagonalRotation<TRGB>(bitmap, cornerColumn).Upright();
}

}  // namespace qm::raw
