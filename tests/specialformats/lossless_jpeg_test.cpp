// What no outside encoder at hand writes: table selectors, restart intervals and damaged headers.
#include "specialformats/losslessjpeg/lossless_jpeg.h"

#include <gmock/gmock.h>

#include "platform/io/byte_writer.h"

namespace qm {
namespace {

using testing::ElementsAre;

Bytes Segment(std::uint8_t marker, const Bytes& content) {
    ByteWriter out(ByteOrder::Big);
    out.U16(0xFF00 | marker);
    out.U16(content.size() + 2);
    out.Write(content);
    return out.Take();
}

// The categories have the codes 0, 1, 2 ... of that length.
Bytes Table(std::uint8_t identifier, int length, const Bytes& categories) {
    Bytes content(17);
    content[0] = identifier;
    content[length] = categories.size();
    content.insert(content.end(), categories.begin(), categories.end());
    return Segment(0xC4, content);
}

Bytes Frame(std::uint8_t precision, std::uint8_t width, std::uint8_t height, std::uint8_t components) {
    return Segment(0xC3, {precision, 0, height, 0, width, components});
}

Bytes Scan(const Bytes& tables, std::uint8_t predictor = 1) {
    Bytes content{std::uint8_t(tables.size())};
    for (const std::uint8_t table : tables) content.insert(content.end(), {1, std::uint8_t(table << 4)});
    content.insert(content.end(), {predictor, 0, 0});
    return Segment(0xDA, content);
}

std::vector<int> Decode(std::initializer_list<Bytes> parts) {
    Bytes data{0xFF, 0xD8};
    for (const Bytes& part : parts) data.insert(data.end(), part.begin(), part.end());
    data.insert(data.end(), {0xFF, 0xD9});
    LosslessJpegDecoder decoder(data);
    std::vector<int> samples;
    for (int y = 0; y < decoder.GetHeader().Height; ++y) std::ranges::copy(decoder.DecodeRow(), back_inserter(samples));
    return samples;
}

TEST(LosslessJpeg, EachComponentUsesTheTableItSelectsOrElseTheFirst) {
    EXPECT_THAT(Decode({Table(2, 4, {4}), Table(0, 4, {0, 4}), Frame(8, 1, 1, 3), Scan({0, 2, 3}), {0x1F, 0x08, 0x07}}),
                ElementsAre(128 + 15, 128 + 8, 128 - 8));
}

TEST(LosslessJpeg, EveryIntervalBeginsLikeTheImageWhateverStandsBeforeItsMarker) {
    const Bytes data{0x08, 0x09, 0x0A, 0x0B, 0x55, 0xFF, 0xFF, 0xD0, 0x0C, 0x0D};
    EXPECT_THAT(Decode({Table(0, 4, {4}), Frame(12, 2, 3, 1), Segment(0xDD, {0, 4}), Scan({0}, 2), data}),
                ElementsAre(2056, 2065, 2066, 2076, 2060, 2073));
}

TEST(LosslessJpeg, ATableHoldsSeventeenCategoriesOfWhichTheLastHasNoBits) {
    Bytes categories{16, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const auto decode = [&] { return Decode({Table(0, 12, categories), Frame(16, 2, 1, 1), Scan({0}), {0, 0, 0}}); };
    EXPECT_THAT(decode(), ElementsAre(0, 32768));
    categories.push_back(0);
    EXPECT_THROW(decode(), CorruptInput);
}

TEST(LosslessJpeg, RefusesWhatItCannotDecode) {
    const Bytes table = Table(0, 4, {4});
    EXPECT_THROW(Decode({table, Segment(0xC0, {8, 0, 1, 0, 1, 1}), Scan({0}), {0}}), CorruptInput);
    EXPECT_THROW(Decode({Table(0, 1, {1, 2, 3}), Frame(8, 1, 1, 1), Scan({0}), {0}}), CorruptInput);
    EXPECT_THROW(Decode({Table(0, 4, {17}), Frame(8, 1, 1, 1), Scan({0}), {0}}), CorruptInput);
    EXPECT_THROW(Decode({Frame(8, 1, 1, 1), Scan({0}), Bytes(20)}), CorruptInput);
    EXPECT_THROW(Decode({table, Frame(8, 2, 1, 1), Scan({0}), {0}}), TruncatedInput);
}

}  // namespace
}  // namespace qm
