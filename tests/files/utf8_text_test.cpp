#include "files/utf8_text.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

// One rule for every helper: a byte that starts no well-formed sequence is a
// character of its own and decodes as U+FFFD.
TEST(Utf8Text, InvalidBytesAreOneReplacementCharacterEach) {
  const struct {
    std::string input;
    std::string valid;
    size_t characters;
  } cases[] = {
      {"abc", "abc", 3},
      {"2026期", "2026期", 5},
      {"12\xE5\x9B", "12\xEF\xBF\xBD\xEF\xBF\xBD", 4},              // truncated 国
      {"\x80x", "\xEF\xBF\xBDx", 2},                                // stray continuation
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD", 2},                  // overlong "/"
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", 3},  // surrogate
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", 4},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", 1},
      {std::string("a\0b", 3), std::string("a\0b", 3), 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(validUtf8(c.input), c.valid);
    EXPECT_EQ(isValidUtf8(c.input), c.input == c.valid);
    EXPECT_EQ(characterCount(c.input), c.characters);
    EXPECT_EQ(utf8Characters(c.input).size(), c.characters);
    EXPECT_EQ(decodeUtf8(c.input).size(), c.characters);
    EXPECT_EQ(encodeUtf8(decodeUtf8(c.input)), c.valid);
  }
}

TEST(Utf8Text, CutsByCharacters) {
  const std::string name = "2026001期●复式组六→0123";
  EXPECT_EQ(characterCount(name), 18u);
  EXPECT_EQ(firstCharacters(name, 7), "2026001");
  EXPECT_EQ(dropCharacters(name, 8), "●复式组六→0123");
  EXPECT_EQ(middleCharacters(name, 8, 2), "期●");
  EXPECT_EQ(dropCharacters("短", 8), "");
  EXPECT_EQ(firstCharacters("期", 7), "期");
  // A stray byte never splits the character after it.
  EXPECT_EQ(dropCharacters("\x80国", 1), "国");
}

}  // namespace
}  // namespace tolvane
