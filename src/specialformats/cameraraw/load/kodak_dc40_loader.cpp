// The adaptive token code of the Kodak DC40 and DC50. A band of four rows holds four rows of green at half width, and
// two each of red and blue as their distance from green. Rows are coded in pairs, from right to left.
#include <QPoint>

#include "specialformats/cameraraw/load/decoding_trees.h"
#include "specialformats/cameraraw/load/loaders.h"
#include "specialformats/cameraraw/load/samples.h"

namespace qm::raw {
namespace {

constexpr int kBandHeight = 4;
constexpr int kNeutral = 2048;

// Trees 0 to 8 give the kind of the next cell, each after a cell of that kind. Kinds 1 to 7 have residual trees.
constexpr int kRunKind = 0;
constexpr int kLiteralKind = 8;
constexpr int kRunLengthTree = 9;
constexpr int kRunStepTree = 10;
constexpr int kResidualTrees = 10;  // plus the kind
constexpr int kTreeCount = 18;

struct Channel {
    static constexpr int kRowLength = 386;

    explicit Channel(bool isGreen) : IsGreen(isGreen) {
        for (auto& row : Rows) row.fill(kNeutral);
    }

    // Brings the row above, which was decoded with the last multiplier, to the scale of the new one.
    void SetMultiplier(int multiplier) {
        if (multiplier == 0) throw CorruptInput("Impossible multiplier");
        std::uint32_t factor = ((0x1000000 / Multiplier + 0x7FF) >> 12) * multiplier;
        const int shift = factor > 65564 ? 10 : 12;
        const std::uint32_t half = (1 << (shift - 1)) - 1;
        factor <<= 12 - shift;
        for (auto& row : Rows) {
            for (std::int16_t& value : row) value = static_cast<std::int32_t>(value * factor + half) >> shift;
        }
        Multiplier = multiplier;
    }

    int Prediction(int y, int x) const {
        if (IsGreen) return (Rows[y - 1][x + 1] + 2 * Rows[y - 1][x] + Rows[y][x + 1]) / 4;
        return (Rows[y - 1][x] + Rows[y][x + 1]) / 2;
    }

    // Sets the four values of the cell at `column` to value(y, x), in the order of the code.
    template <typename Value>
    void FillCell(int column, const Value& value) {
        for (const int y : {1, 2}) {
            for (const int x : {column + 1, column}) Rows[y][x] = static_cast<std::int16_t>(value(y, x));
        }
    }

    // The green sites of one row lie between those of the next.
    void KeepLastRow() { std::copy_n(Rows[2].begin(), kRowLength - IsGreen, Rows[0].begin() + IsGreen); }

    bool IsGreen;
    int Multiplier = 16;
    std::array<std::array<std::int16_t, kRowLength>, 3> Rows;  // the one above, and the pair being decoded
};

class Dc40Decoder {
public:
    explicit Dc40Decoder(RawContext& context)
        : context_(context), bits_(RestOfFile(context)), hasCoarseLiterals_(context.ModelName.mid(2, 1) == "4") {
        std::span<const TokenCode> leaves = context.Tables.KodakTokens;
        while (trees_.size() < kTreeCount) trees_.push_back(DecodingTree::RawMakeTokenDecoder(leaves));
    }

    void LoadBand(int top) {
        for (Channel& channel : channels_) channel.SetMultiplier(bits_.Read(6));
        for (const int row : {top, top + 2}) {
            LoadRowPair(channels_[0], [row](int y, int x) { return QPoint(2 * x + y, row + y); });
        }
        LoadRowPair(channels_[1], [top](int y, int x) { return QPoint(2 * x + 1, top + 2 * y); });
        LoadRowPair(channels_[2], [top](int y, int x) { return QPoint(2 * x, top + 2 * y + 1); });
        RequireNoOverrun(bits_);
        for (int row = top; row < top + kBandHeight; ++row) AddGreen(row);
    }

private:
    int RawRadcToken(int tree) { return trees_.at(tree).Decode(bits_); }
    int ReadLiteral() { return hasCoarseLiterals_ ? bits_.Read(5) * 8 + 4 : bits_.Read(6) * 4 + 2; }

    template <typename Place>
    void LoadRowPair(Channel& channel, const Place& place) {
        const int width = context_.VisibleWidth / 2;
        DecodeRowPair(channel, width);
        for (const int y : {0, 1}) {
            for (int x = 0; x < width; ++x) {
                const QPoint site = place(y, x);
                context_.Store(site.y(), site.x(), std::max(channel.Rows[y + 1][x] * 16 / channel.Multiplier, 0));
            }
        }
        channel.KeepLastRow();
    }

    void DecodeRowPair(Channel& channel, int width) {
        channel.Rows[1][width] = channel.Rows[2][width] = channel.Multiplier << 7;
        int kind = 1;
        for (int column = width; column > 0;) {
            kind = RawRadcToken(kind);
            if (kind == kRunKind) {
                column = DecodeRun(channel, column);
                continue;
            }
            column -= 2;
            channel.FillCell(column, [&](int y, int x) {
                if (kind == kLiteralKind) return ReadLiteral() * channel.Multiplier;
                return RawRadcToken(kResidualTrees + kind) * 16 + channel.Prediction(y, x);
            });
        }
    }

    // Cells as predicted, every second one with a step added. Answers the column at which the run ends.
    int DecodeRun(Channel& channel, int column) {
        constexpr int kLongestRun = 8;  // one more than this says that another run follows
        int length = 0;
        do {
            length = column > 2 ? RawRadcToken(kRunLengthTree) + 1 : 1;
            for (int cell = 0; cell < std::min(length, kLongestRun) && column > 0; ++cell) {
                column -= 2;
                channel.FillCell(column, [&](int y, int x) { return channel.Prediction(y, x); });
                if (cell % 2 == 0) continue;
                const int step = RawRadcToken(kRunStepTree) * 16;
                channel.FillCell(column, [&](int y, int x) { return channel.Rows[y][x] + step; });
            }
        } while (length == kLongestRun + 1);
        return column;
    }

    // A site at the edge has one green neighbour, which counts twice.
    void AddGreen(int row) {
        for (int column = (row + 1) % 2; column < context_.VisibleWidth; column += 2) {
            const int left = context_.Site(row, column > 0 ? column - 1 : column + 1);
            const int right = context_.Site(row, column + 1 < context_.VisibleWidth ? column + 1 : column - 1);
            context_.Store(row, column, std::max((context_.Site(row, column) - kNeutral) * 2 + (left + right) / 2, 0));
        }
    }

    RawContext& context_;
    BitReader bits_;
    bool hasCoarseLiterals_;
    std::vector<DecodingTree> trees_;
    std::array<Channel, 3> channels_{Channel(true), Channel(false), Channel(false)};
};

}  // namespace

void KodakDc40LoadRaw(RawContext& context) {
    Dc40Decoder decoder(context);
    for (int row = 0; row < context.VisibleHeight; row += kBandHeight) {
        context.ReportRow(row, context.VisibleHeight);
        decoder.LoadBand(row);
    }
}

}  // namespace qm::raw
