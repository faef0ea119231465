#include "app/capture/scrolling/piece_matching.h"

#include <QHashFunctions>
#include <algorithm>
#include <cstdint>

#include "platform/arithmetic.h"

namespace qm {
namespace {

// Rows are compared in cells of this width, so that a caret or a floating button spoils a few cells, not whole rows.
constexpr int kCellWidth = 16;
constexpr int kWidestScrollBar = 32;

// What counts as proof: this many cells with detail found again, and no more than this share contradicting them.
constexpr int kLeastHits = 4;
constexpr double kWorstError = 0.35;

const QRgb* RowOf(const QImage& image, int y) {
    return reinterpret_cast<const QRgb*>(image.constScanLine(y));
}

// A hash for each cell.
class Fingerprint {
public:
    explicit Fingerprint(const QImage& image)
        : width_(image.width() - ScrollBarMargin(image.width())), columns_(CeilDiv(width_, kCellWidth)) {
        cells_.reserve(CheckedSize(columns_, image.height()));
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < width_; x += kCellWidth) {
                const std::size_t bytes = std::min(kCellWidth, width_ - x) * sizeof(QRgb);
                cells_.push_back(static_cast<std::uint32_t>(qHashBits(RowOf(image, y) + x, bytes)));
            }
        }
    }

    int GetColumns() const { return columns_; }
    const std::uint32_t* Row(int y) const { return &cells_[static_cast<std::size_t>(y) * columns_]; }

private:
    int width_;
    int columns_;
    std::vector<std::uint32_t> cells_;
};

QRect ChangedArea(const Fingerprint& before, const Fingerprint& after, int height) {
    QRect changed;
    for (int y = 0; y < height; ++y) {
        for (int column = 0; column < after.GetColumns(); ++column) {
            if (before.Row(y)[column] != after.Row(y)[column]) changed |= QRect(column * kCellWidth, y, kCellWidth, 1);
        }
    }
    return changed;
}

struct Evidence {
    int Hits = 0;  // equal cells that differ from the one above them: blank agrees with blank at any distance
    int Conflicts = 0;

    double Error() const { return static_cast<double>(Conflicts) / (Hits + Conflicts); }
    bool IsProof() const { return Hits >= kLeastHits && Error() <= kWorstError; }
};

Evidence Weigh(const Fingerprint& before, const Fingerprint& after, const QRect& moving, int shift) {
    const int first = moving.left() / kCellWidth;
    const int last = std::min(moving.right() / kCellWidth, after.GetColumns() - 1);
    Evidence evidence;
    for (int y = moving.top(); y + shift <= moving.bottom(); ++y) {
        const std::uint32_t* was = before.Row(y + shift);
        const std::uint32_t* now = after.Row(y);
        const std::uint32_t* above = after.Row(std::max(y - 1, moving.top()));
        for (int column = first; column <= last; ++column) {
            evidence.Hits += was[column] == now[column] && now[column] != above[column] ? 1 : 0;
            evidence.Conflicts += was[column] != now[column] ? 1 : 0;
        }
    }
    return evidence;
}

// A thumb that moves loses edges in one place and gains them in another; one that fades in or out does only either.
bool HasBarMoved(const QImage& before, const QImage& after) {
    for (int x = after.width() - ScrollBarMargin(after.width()); x < after.width(); ++x) {
        bool gained = false;
        bool lost = false;
        for (int y = 1; y < after.height(); ++y) {
            const bool was = RowOf(before, y)[x] != RowOf(before, y - 1)[x];
            const bool is = RowOf(after, y)[x] != RowOf(after, y - 1)[x];
            gained = gained || (is && !was);
            lost = lost || (was && !is);
        }
        if (gained && lost) return true;
    }
    return false;
}

}  // namespace

int ScrollBarMargin(int width) {
    return std::min(kWidestScrollBar, width / 3);
}

PieceMatch MatchPieces(const QImage& before, const QImage& after, const QRect& moving) {
    const Fingerprint was(before);
    const Fingerprint now(after);
    PieceMatch match{.BarMoved = HasBarMoved(before, after), .Moving = moving | ChangedArea(was, now, after.height())};

    // Beyond three quarters of the height too little overlaps to tell anything.
    std::vector<Evidence> evidence(after.height() * 3 / 4 + 1);
    double leastError = 1;
    for (int shift = 0; shift < std::ssize(evidence); ++shift) {
        evidence[shift] = Weigh(was, now, match.Moving, shift);
        if (!evidence[shift].IsProof()) continue;
        match.Proven = true;
        leastError = std::min(leastError, evidence[shift].Error());
    }

    // The rows of a list look much alike, so only those that fit about as well as the best one are rivals to it.
    const auto fits = [&](const Evidence& candidate) {
        return match.Proven ? candidate.IsProof() && candidate.Error() <= leastError * 1.5 : candidate.Conflicts == 0;
    };
    for (int shift = 0; shift < std::ssize(evidence); ++shift) {
        if (fits(evidence[shift])) match.Shifts.push_back(shift);
    }
    return match;
}

}  // namespace qm
