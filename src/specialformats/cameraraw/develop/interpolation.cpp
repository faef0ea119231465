// The missing colours of a mosaic: bilinear, and then refined along the directions in which the picture is smooth.
#include <QPoint>
#include <algorithm>
#include <cstdlib>

#include "imagecore/threads/parallel_rows.h"
#include "specialformats/cameraraw/allocation.h"
#include "specialformats/cameraraw/develop/stages.h"

namespace qm::raw {
namespace {

// Clockwise from the upper left.
constexpr std::array<QPoint, 8> kNeighbours{{{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}};

// The surroundings of one site of the pattern.
struct Phase {
    std::uint32_t Pattern;
    int Width;
    QPoint Site;

    int Color(QPoint step = {}) const { return RawFilterColor(Pattern, Site.y() + step.y(), Site.x() + step.x()); }
    int Offset(QPoint step) const { return step.y() * Width + step.x(); }
};

// A kernel, worked out once for each of the pattern's 8 x 2 sites.
template <typename Kernel>
class KernelTable {
public:
    explicit KernelTable(const RawContext& context) {
        for (int i = 0; i < 16; ++i)
            kernels_.emplace_back(Phase{context.CfaPattern, context.Pixels.Width(), {i % 2, i / 2}}, context);
    }

    const Kernel& At(int row, int column) const { return kernels_[row % 8 * 2 + column % 2]; }

private:
    std::vector<Kernel> kernels_;
};

class BilinearKernel {
public:
    BilinearKernel(const Phase& phase, const RawContext& context) {
        for (int color = 0; color < context.ChannelCount; ++color) {
            MissingColor missing{color};
            for (const QPoint step : kNeighbours) {
                if (phase.Color(step) != color) continue;
                const int shift = step.manhattanLength() == 1;
                missing.Sources.push_back({phase.Offset(step), shift});
                missing.Weight += 1 << shift;
            }
            if (color != phase.Color() && missing.Weight > 0) missing_.push_back(std::move(missing));
        }
    }

    // Reads only measured colours and writes only missing ones, so pixels may be done in any order, or at once.
    void Apply(Pixel* centre) const {
        for (const MissingColor& missing : missing_) {
            int sum = 0;
            for (const Source& source : missing.Sources) sum += centre[source.Offset][missing.Color] << source.Shift;
            (*centre)[missing.Color] = static_cast<std::uint16_t>(sum / missing.Weight);
        }
    }

private:
    struct Source {
        int Offset;
        int Shift;
    };
    struct MissingColor {
        int Color;
        int Weight = 0;
        std::vector<Source> Sources;
    };

    std::vector<MissingColor> missing_;
};

class GradientKernel {
public:
    GradientKernel(const Phase& phase, const RawContext& context) : ownColor_(phase.Color()), camera_(context) {
        for (const GradientTerm& term : context.Tables.GradientTerms) AddTerm(phase, term);
        for (std::size_t i = 0; i < kNeighbours.size(); ++i) {
            const QPoint step = kNeighbours[i];
            directions_[i] = {phase.Offset(step), phase.Color(step) != ownColor_ && phase.Color(2 * step) == ownColor_};
        }
    }

    Pixel Refined(const Pixel* centre) const {
        const std::array<int, 8> gradients = Gradients(centre);
        const auto [least, greatest] = std::ranges::minmax(gradients);
        if (greatest == 0) return *centre;

        std::array<int, 4> sums{};
        int count = 0;
        for (std::size_t i = 0; i < gradients.size(); ++i) {
            if (gradients[i] > least + greatest / 2) continue;
            const auto [offset, straddlesOwnColor] = directions_[i];
            Pixel neighbour = centre[offset];
            if (straddlesOwnColor) neighbour[ownColor_] = ((*centre)[ownColor_] + centre[2 * offset][ownColor_]) / 2;
            for (int c = 0; c < 4; ++c) sums[c] += neighbour[c];
            ++count;
        }
        Pixel refined = *centre;
        for (int c = 0; c < camera_.ChannelCount; ++c) {
            refined[c] = std::clamp((*centre)[ownColor_] + (sums[c] - sums[ownColor_]) / count, 0, camera_.WhiteLevel);
        }
        return refined;
    }

private:
    struct Term {
        int First;
        int Second;
        int Color;
        int Weight;
        int Directions;
    };
    struct Direction {
        int Offset;
        bool StraddlesOwnColor;
    };

    void AddTerm(const Phase& phase, const GradientTerm& term) {
        const QPoint first(term.X1, term.Y1);
        const QPoint second(term.X2, term.Y2);
        const int color = phase.Color(first);
        const int diagonal = phase.Color({1, 0}) == color && phase.Color({0, 1}) == color ? 2 : 1;
        const bool isDiagonal = std::abs(term.X1 - term.X2) == diagonal && std::abs(term.Y1 - term.Y2) == diagonal;
        if (phase.Color(second) != color || isDiagonal) return;
        terms_.push_back({phase.Offset(first), phase.Offset(second), color, term.Weight, term.Directions});
    }

    std::array<int, 8> Gradients(const Pixel* centre) const {
        std::array<int, 8> gradients{};
        for (const Term& term : terms_) {
            const int difference = std::abs(centre[term.First][term.Color] - centre[term.Second][term.Color]);
            for (int i = 0; i < 8; ++i) gradients[i] += (term.Directions >> i & 1) * (difference << term.Weight);
        }
        return gradients;
    }

    int ownColor_;
    const Camera& camera_;
    std::vector<Term> terms_;
    std::array<Direction, 8> directions_;
};

void InterpolateBilinear(RawContext& context) {
    const KernelTable<BilinearKernel> kernels(context);
    PixelBuffer& pixels = context.Pixels;
    ParallelRows(pixels.Height() - 2, WorkersForPixels(std::ssize(pixels.All())), [&](int first, int end) {
        for (int row = first + 1; row <= end; ++row) {
            for (int column = 1; column < pixels.Width() - 1; ++column)
                kernels.At(row, column).Apply(&pixels[row][column]);
        }
    });
}

// A refined row is put back two rows later, when no kernel reaches it any more.
void RefineByGradients(RawContext& context) {
    const KernelTable<GradientKernel> kernels(context);
    PixelBuffer& pixels = context.Pixels;
    PixelBuffer pending = RawCheckAlloc("vng_interpolate()", [&] { return PixelBuffer({pixels.Width(), 3}); });
    for (int row = 2; row < pixels.Height(); ++row) {
        const std::span<Pixel> refined = pending[row % 3];
        std::ranges::copy(pixels[row], refined.begin());
        for (int column = 2; column < pixels.Width() - 2 && row < pixels.Height() - 2; ++column) {
            refined[column] = kernels.At(row, column).Refined(&pixels[row][column]);
        }
        if (row >= 4) std::ranges::copy(pending[(row - 2) % 3], pixels[row - 2].begin());
    }
}

}  // namespace

void VngInterpolate(RawContext& context, bool bilinearOnly) {
    context.Border = 1;
    InterpolateBilinear(context);
    if (!bilinearOnly && !context.Tables.GradientTerms.empty()) RefineByGradients(context);
}

}  // namespace qm::raw
