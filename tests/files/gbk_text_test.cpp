#include "files/gbk_text.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

TEST(GbkText, EverySymbolTheProgramWritesSurvivesARoundTrip) {
  const std::string text =
      "●◎○★☆◇◆■▲√→×“”€ 欲出指数统计近次遗漏 3DTolvane V1.0.0.0--共有历史数据 5321 期\r\n";
  const std::string gbk = utf8ToGbk(text);
  EXPECT_EQ(gbkToUtf8(gbk), text);
}

TEST(GbkText, UsesCodePage936Bytes) {
  EXPECT_EQ(utf8ToGbk("€"), "\x80");
  EXPECT_EQ(utf8ToGbk("●"), "\xA1\xF1");
  EXPECT_EQ(utf8ToGbk("中"), "\xD6\xD0");
  EXPECT_EQ(utf8ToGbk("abc\r\n"), "abc\r\n");
}

TEST(GbkText, CharacterOutsideGbkIsKeptInItsGb18030Form) {
  const std::string emoji = "名字😀";
  const std::string gbk = utf8ToGbk(emoji);
  EXPECT_EQ(gbk.size(), 4u + 4u);
  EXPECT_EQ(gbkToUtf8(gbk), emoji);
}

// Characters whose GB18030 form the reader once failed to read back: two-byte
// codes that code page 936 lacks came back as U+FFFD and a stray byte, and
// the language tags were dropped on the way out.
struct RoundTripCase {
  const char* name;
  const char* character;
  const char* bytes;
};

class GbkRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(GbkRoundTrip, ComesBackUnchanged) {
  const RoundTripCase& c = GetParam();
  const std::string text = std::string("甲") + c.character + "乙";
  const std::string gbk = utf8ToGbk(text);
  EXPECT_EQ(gbk, std::string("\xBC\xD7") + c.bytes + "\xD2\xD2");
  EXPECT_EQ(gbkToUtf8(gbk), text);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, GbkRoundTrip,
    ::testing::Values(RoundTripCase{"LatinInGb18030Only", "ḿ", "\xA8\xBC"},
                      RoundTripCase{"RadicalInGb18030Only", "⺁", "\xFE\x50"},
                      RoundTripCase{"IdeographicDescription", "⿰", "\xA9\x8A"},
                      RoundTripCase{"ExtensionBWithTwoByteCode", "\xF0\xA0\x82\x87", "\xFE\x51"},
                      RoundTripCase{"LanguageTag", "\xF3\xA0\x81\x81", "\xD3\x36\x9C\x33"},
                      RoundTripCase{"ReplacementCharacter", "\xEF\xBF\xBD", "\x84\x31\xA4\x37"},
                      RoundTripCase{"Emoji", "😀", "\x94\x39\xFC\x36"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(GbkText, PrivateUseCharacterWithoutCodeBecomesQuestionMark) {
  // U+E78D: GB18030 gave its code to a standard character; iconv has none.
  EXPECT_EQ(utf8ToGbk("a\xEE\x9E\x8D"
                      "b"),
            "a?b");
}

TEST(GbkText, InvalidBytesReadAsReplacementCharacter) {
  EXPECT_EQ(gbkToUtf8("a\xFF"
                      "b"),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(gbkToUtf8("\xD6"), "\xEF\xBF\xBD");  // a lead byte cut off at the end
}

}  // namespace
}  // namespace tolvane
