#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

// The UTF-8 helpers of the core. Text is UTF-8 everywhere inside the program;
// it is made valid once where it comes in (gbkToUtf8 for files, validUtf8 for
// outside text), so every later step can count and cut by characters. Two hot
// loops (gbk_text's encoder, stats_grid_sort's order) test bytes themselves.
//
// The rule for a byte that does not start a well-formed sequence (a stray
// continuation byte, a truncated or overlong sequence, a surrogate, a value
// past U+10FFFF) is the same in every helper: it is one character on its
// own, decoded as U+FFFD.

// Byte length of the character that starts at text[at] (1 for an invalid
// byte); 0 at the end of the text.
size_t utf8CharacterLength(std::string_view text, size_t at);

// The text with every invalid byte replaced by U+FFFD. Valid text comes back
// unchanged.
std::string validUtf8(std::string_view text);
bool isValidUtf8(std::string_view text);

// The characters of a text, each as the bytes that encode it.
std::vector<std::string_view> utf8Characters(std::string_view text);

// The number of characters (code points).
size_t characterCount(std::string_view utf8);

// The first `count` characters.
std::string firstCharacters(std::string_view utf8, size_t count);

// The text without its first `count` characters.
std::string dropCharacters(std::string_view utf8, size_t count);

// Characters `first` (counting from 1) to `first + count - 1`.
std::string middleCharacters(std::string_view utf8, size_t first, size_t count);

// Code points and back.
std::u32string decodeUtf8(std::string_view utf8);
std::string encodeUtf8(std::u32string_view text);
void appendUtf8(std::string& out, char32_t code);

}  // namespace tolvane
