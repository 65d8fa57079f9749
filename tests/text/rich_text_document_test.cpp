/*
 * Checks the document's edits and searches, then its RTF and HTML output, against exact text.
 * Positions and lengths count characters, not UTF-8 bytes, and a line break counts as two.
 */
#include "text/rich_text_document.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

TEST(RichTextDocument, FindsAndReplacesByCharacter) {
  RichTextDocument document("命中直选：◇个\r\n★直选投单：x\r\n");
  document.replaceAll("◇", "12");
  EXPECT_EQ(document.text(), "命中直选：12个\r\n★直选投单：x\r\n");
  // The replacement grows the first line to 8 characters; its break takes 8 and 9, so the star
  // stands at 10.
  EXPECT_EQ(document.findAll("★"), (std::vector<size_t>{10}));
  EXPECT_EQ(document.lineEnd(10), 17u);
  EXPECT_EQ(document.length(), 19u);
}

TEST(RichTextDocument, WritesColoursBoldAndUnicodeEscapes) {
  RichTextDocument document("a★b\r\nc{}\\");
  // The colour reads as red, green, blue, so 0x0000FF must appear as blue 255 in the table.
  document.colourRange(1, 2, 0x0000FF);
  document.boldRange(1, 2);
  const std::string rtf = document.toRtf();
  EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg936", 0), 0u);
  EXPECT_NE(rtf.find("{\\colortbl ;\\red0\\green0\\blue255;}"), std::string::npos);
  EXPECT_NE(rtf.find("a\\cf1 \\b \\u9733\\'3fb\\cf0 \\b0 \\par\r\nc\\{\\}\\\\"), std::string::npos);
  EXPECT_EQ(rtf.substr(rtf.size() - 3), "}\r\n");
}

TEST(RichTextDocument, CharactersBeyondTheBasicPlaneBecomeSurrogatePairs) {
  const std::string rtf = RichTextDocument("😀").toRtf();
  // RTF writes a 16-bit unit as a signed number: 0xD83D is 55357, less 65536 gives -10179.
  EXPECT_NE(rtf.find("\\u-10179\\'3f\\u-8704\\'3f"), std::string::npos);
}

TEST(RichTextDocument, RangesPastTheEndAreClipped) {
  RichTextDocument document("ab");
  document.colourRange(1, 100, 0xFF00FF);
  // This range starts past the end, so no bold mark may appear before the b.
  document.boldRange(5, 3);
  EXPECT_NE(document.toRtf().find("a\\cf1 b"), std::string::npos);
}

}  // namespace
}  // namespace tolvane

namespace tolvane {
namespace {

// Digits right after a Chinese character must survive readers that treat
// the rest of a word after \u as its fallback: the fallback is an escape.
TEST(RichTextDocument, TextAfterAnEscapeStandsApart) {
  const std::string rtf = RichTextDocument("投单：5个").toRtf();
  EXPECT_NE(rtf.find("\\u-230\\'3f5\\u20010\\'3f"), std::string::npos);
  EXPECT_NE(rtf.find("\\uc1"), std::string::npos);
}

TEST(RichTextDocument, HtmlKeepsColoursBoldAndEscapesMarkup) {
  RichTextDocument document("a<b>&中\r\n奖");
  // Ranges count source characters, not escaped ones: 3 and 4 are > and &.
  document.colourRange(3, 2, 0xC04000);
  document.boldRange(8, 1);
  EXPECT_EQ(document.toHtml(),
            "<pre style=\"font-family: 'SimSun', 'WenQuanYi Zen Hei', monospace;\">a&lt;b"
            "<span style=\"color:#C04000;\">&gt;&amp;</span>中\n"
            "<span style=\"font-weight:bold;\">奖</span></pre>");
}

}  // namespace
}  // namespace tolvane
