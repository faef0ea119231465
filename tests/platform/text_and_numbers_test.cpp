#include <gtest/gtest.h>

#include <climits>

#include "platform/arithmetic.h"
#include "platform/text_encoding.h"

namespace qm {
namespace {

TEST(TextEncoding, UsesTheLegacyPageOnlyWhereTheTextComesBackUnchanged) {
    const struct {
        QString Text;
        int Charset;
        std::string_view Field;
    } cases[] = {
        {"", 1, ""},     {"café €", 1, "caf\xE9 \x80"},     {"Да", 204, "\xC4\xE0"},
        {"Да", 1, "Да"}, {"中文", 134, "\xD6\xD0\xCE\xC4"}, {"Ã©", 1, "Ã©"},  // its legacy bytes are the UTF-8 of "é"
    };
    for (const auto& [text, charset, field] : cases) {
        EXPECT_EQ(AsChars(EncodeText(text, CodePageOfCharset(charset))), field);
        EXPECT_EQ(DecodeText(AsBytes(field), CodePageOfCharset(charset)), text) << field;
    }
    EXPECT_EQ(DecodeText(AsBytes("a\x81\xE9")), QString(u8"a\u0081é"));
}

TEST(Arithmetic, RoundsTiesAsDefinedAndNeverOverflows) {
    EXPECT_EQ(Round(2.5), 2);
    EXPECT_EQ(Round(-3.5), -4);
    EXPECT_EQ(Round(1e30), INT_MAX);
    EXPECT_EQ(Trunc(std::nan("")), 0);
    EXPECT_EQ(MulDiv(5, 1, 2), 3);
    EXPECT_EQ(MulDiv(-5, 1, 2), -3);
    EXPECT_EQ(MulDiv(5, 1, -2), -3);
    EXPECT_EQ(MulDiv(-5, 1, -2), 3);
    EXPECT_EQ(CheckedSize(65536, 65536U, 3), 3ULL << 32);
    EXPECT_THROW(CheckedSize(-2, -2), CorruptInput);
    EXPECT_THROW(CheckedSize(UINT_MAX, UINT_MAX, 4), CorruptInput);
}

}  // namespace
}  // namespace qm
