#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "imagecore/encoding/ascii_encoders.h"
#include "imagecore/encoding/bits.h"
#include "imagecore/encoding/powers.h"
#include "imagecore/encoding/text_conversions.h"
#include "imagecore/encoding/xmp_block.h"

namespace qm {
namespace {

TEST(Bits, SizesAndMasks) {
    EXPECT_EQ(IERowLength(10, 1), 4);
    EXPECT_EQ(IERowLength(3, 8, 16), 4);
    EXPECT_EQ(IERowLength(1 << 30, 48), 6LL << 30);
    for (const auto& [count, bits] : {std::pair{0, -1}, {1, 0}, {2, 1}, {255, 8}, {256, 8}, {257, 9}}) {
        EXPECT_EQ(IECeilLog2(count), bits);
    }
    for (const auto& [mask, length] : {std::pair{0U, 0}, {0xF800U, 5}, {0xF0F0U, 4}, {0xFF000000U, 8}}) {
        EXPECT_EQ(IEBitRunLength(mask), length);
    }
    EXPECT_EQ(IEColorsFromBits(8, 3), 1 << 24);
    EXPECT_EQ(IEColorsFromBits(8, 4), 0);

    std::uint32_t word = 0x12345678;
    IEReverseBits32(word);
    EXPECT_EQ(word, 0x1E6A2C48U);
}

TEST(Powers, EdgeCases) {
    EXPECT_EQ(IEIntPower(-3, 2), 0.125);
    EXPECT_EQ(IEPower(-2, 3), -8);
    EXPECT_EQ(IEPower(0, 0), 1);
    EXPECT_DOUBLE_EQ(IEPower(9, 0.5), 3);
    EXPECT_EQ(IEPowerD(0, -1), 0);
}

TEST(Fractions, StayWithinThirtyTwoBits) {
    const std::pair<double, Fraction> cases[] = {
        {0, {0, 1}},
        {3, {3, 1}},
        {0.5, {1, 2}},
        {-0.25, {-1, 4}},
        {2.8, {14, 5}},
        {std::numbers::pi, {333, 106}},
        {NAN, {0, 1}},
        {1e-12, {1, 999'999'999}},
        {-1e30, {-999'999'999, 1}},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(IEFloatToRational(value, 0.0001), expected) << value;
    const Fraction exact = IEFloatToRational(std::numbers::pi, 0);
    EXPECT_NEAR(1.0 * exact.Numerator / exact.Denominator, std::numbers::pi, 1e-15);
}

TEST(TextConversions, NumbersToText) {
    EXPECT_EQ(IEFloatToStrDot(0.1 + 0.2), "0.3");
    EXPECT_EQ(IEFloatToStrDot(-1500), "-1500");
    EXPECT_EQ(IEFloatToStrDot(1e20), "1E20");
    EXPECT_EQ(IEFloatToStrDot(2.5e-7), "2.5E-7");
    EXPECT_EQ(IEFloatToStrF(1234.567, ffFixed, 5, 2), "1234.60");
    EXPECT_EQ(IEFloatToStrF(1234.567, ffNumber, 15, 1), "1,234.6");
    EXPECT_EQ(IEFloatToStrF(1234.567, ffExponent, 3, 3), "1.23E+003");
    EXPECT_EQ(IEIntToHex(0xAB, 4), "00AB");
}

TEST(TextConversions, TextToNumbers) {
    for (const auto& [text, value] :
         {std::pair{"1,5", 1.5}, {" 1.5 ", 1.5}, {"1e2", 100}, {"x", 7}, {"1,2.3", 7}, {"nan", 7}}) {
        EXPECT_EQ(IEStrToFloatDef(text, 7), value) << text;
    }
    const std::pair<const char*, int> integers[] = {{" -12", -12},     {"+5", 5},        {"$1F", 31}, {"0x10", 16},
                                                    {"X1f", 31},       {"-x10", -16},    {"", 7},     {"12 ", 7},
                                                    {"2147483648", 7}, {"$FFFFFFFF", -1}};
    for (const auto& [text, value] : integers) EXPECT_EQ(IEStrToIntDef(text, 7), value) << text;
}

TEST(TextConversions, Strings) {
    EXPECT_EQ(IETrim(QString("\t a b") + QChar(0)), "a b");
    EXPECT_EQ(IEUpperCase("az{é"), "AZ{é");
    EXPECT_EQ(IECopyStr("abcdef", 2, 3), "bcd");
    EXPECT_EQ(IEPos("cd", "abcd"), 3);
    EXPECT_EQ(IEIsURL("HTTPS://host"), ieurlHTTPS);
    EXPECT_EQ(IEIsURL("ftp:/"), ieurlNone);
}

TEST(Encoders, ExactBytes) {
    EXPECT_EQ(IERunLengthEncode(Bytes{1, 1, 1, 2, 3}), (Bytes{254, 1, 1, 2, 3, 128}));
    EXPECT_EQ(IERunLengthEncode(Bytes{1, 2, 2, 2}), (Bytes{1, 1, 2, 255, 2, 128}));
    std::int64_t characters = 10;
    EXPECT_EQ(AsChars(IEASCII85Encode(Bytes(5), &characters)), "z!!~>\r\n");
    EXPECT_EQ(characters, 13);
}

TEST(XmpBlock, IsRecognisedOnlyWhenWhole) {
    Bytes block = IEBuildXMPBlock(AsBytes("<x/>"));
    EXPECT_EQ(block.size(), 33U);
    Bytes packet;
    EXPECT_TRUE(IEReadXMPBlock(block, packet));
    EXPECT_EQ(AsChars(packet), "<x/>");
    EXPECT_FALSE(IEXMPPacketStart(ByteView(block).first(29)));
    block[28] = '!';
    EXPECT_FALSE(IEXMPPacketStart(block));
}

}  // namespace
}  // namespace qm
