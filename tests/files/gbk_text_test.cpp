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

TEST(GbkText, InvalidBytesReadAsReplacementCharacter) {
  EXPECT_EQ(gbkToUtf8("a\xFF"
                      "b"),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(gbkToUtf8("\xD6"), "\xEF\xBF\xBD");  // a lead byte cut off at the end
}

}  // namespace
}  // namespace tolvane
