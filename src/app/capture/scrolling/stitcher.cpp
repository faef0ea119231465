#include "app/capture/scrolling/stitcher.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "platform/arithmetic.h"

namespace qm {
namespace {

std::span<const QRgb> RowOf(const QImage& image, int y) {
    return {reinterpret_cast<const QRgb*>(image.constScanLine(y)), static_cast<std::size_t>(image.width())};
}

// How far each piece lies below the one before it.
std::vector<int> ResolveShifts(std::span<const ScrollPiece> pieces, double pixelsPerUnit) {
    std::vector<int> shifts{0};
    double owed = 0;  // the fraction of a pixel that rounding left over, or the fractions of a long blank would add up
    for (const ScrollPiece& piece : pieces.subspan(1)) {
        const double expected = piece.Travel * pixelsPerUnit + owed;
        const auto& possible = piece.Match.Shifts;
        const auto nearest =
            std::ranges::min_element(possible, {}, [&](int shift) { return std::abs(shift - expected); });
        const int shift = nearest != possible.end() ? *nearest : std::clamp(Round(expected), 0, piece.Picture.height());
        owed = std::abs(expected - shift) < 1 ? expected - shift : 0;
        shifts.push_back(shift);
    }
    return shifts;
}

// Up to the first column of the margin that stayed behind while the rest of its row moved.
int ContentWidth(std::span<const ScrollPiece> pieces, std::span<const int> shifts) {
    auto width = static_cast<std::ptrdiff_t>(pieces.front().Picture.width());
    const std::ptrdiff_t margin = width - ScrollBarMargin(static_cast<int>(width));
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const QRect& moving = pieces[i].Match.Moving;
        for (int y = moving.top(); shifts[i] > 0 && y + shifts[i] <= moving.bottom(); ++y) {
            const auto now = RowOf(pieces[i].Picture, y);
            const auto was = RowOf(pieces[i - 1].Picture, y + shifts[i]);
            const auto start = std::min<std::ptrdiff_t>(moving.left(), margin);
            const auto differing = std::ranges::mismatch(now.subspan(start), was.subspan(start)).in1 - now.begin();
            if (differing >= margin) width = std::min(width, differing);
        }
    }
    return static_cast<int>(width);
}

}  // namespace

std::optional<double> PixelsPerUnit(std::span<const ScrollPiece> pieces) {
    struct Step {
        double Pixels;
        double Travel;

        double Rate() const { return Pixels / Travel; }
    };
    std::vector<Step> steps;
    for (const ScrollPiece& piece : pieces) {
        if (!piece.Match.IsCertain() || piece.Match.MayBeStill() || piece.Travel <= 0) continue;
        steps.push_back({static_cast<double>(piece.Match.Shifts.front()), piece.Travel});
    }
    if (steps.empty()) return std::nullopt;
    if (steps.size() > 1) steps.pop_back();  // the end of the page may have cut it short

    std::ranges::sort(steps, {}, &Step::Rate);
    const double median = steps[steps.size() / 2].Rate();
    Step total{};
    for (const Step& step : steps) {
        if (std::abs(step.Rate() - median) > 0.1 * median) continue;
        total = {total.Pixels + step.Pixels, total.Travel + step.Travel};
    }
    return total.Rate();
}

QImage StitchPieces(std::span<const ScrollPiece> pieces, double assumedPixelsPerUnit) {
    if (pieces.empty()) return {};
    const auto shifts = ResolveShifts(pieces, PixelsPerUnit(pieces).value_or(assumedPixelsPerUnit));
    const int height = pieces.front().Picture.height();
    QImage whole(ContentWidth(pieces, shifts), std::reduce(shifts.begin(), shifts.end(), height), QImage::Format_RGB32);
    if (whole.isNull()) throw EOutOfMemory();

    // Each piece takes over in the middle of its overlap with the one before, as far as can be from headers, footers
    // and the shadows they cast.
    const QRect moving =
        pieces.back().Match.Moving.isEmpty() ? pieces.back().Picture.rect() : pieces.back().Match.Moving;
    int offset = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0 && shifts[i] == 0) continue;
        offset += shifts[i];
        const int seam = i == 0 ? 0 : std::clamp(moving.center().y() - shifts[i] / 2, 0, height - shifts[i]);
        for (int y = seam; y < height; ++y) {
            std::memcpy(whole.scanLine(offset + y), pieces[i].Picture.constScanLine(y), whole.width() * sizeof(QRgb));
        }
    }
    return whole;
}

}  // namespace qm
