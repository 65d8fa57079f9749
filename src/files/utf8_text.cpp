/*
 * Walks, checks, cuts and converts UTF-8 text. Each walk steps by the length decodeAt finds,
 * directly or through utf8CharacterLength, so counting, cutting and decoding agree on where a
 * character ends, even in malformed text. The cutting helpers turn character positions into byte
 * offsets with byteOffsetOf, and appendUtf8 does the encoding for both validUtf8 and encodeUtf8.
 */
#include "files/utf8_text.h"

namespace tolvane {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes one character at text[at]: its code point and byte length, or
// U+FFFD and length 1 for an invalid byte.
char32_t decodeAt(std::string_view text, size_t at, size_t& length) {
  const auto lead = static_cast<unsigned char>(text[at]);
  length = 1;
  if (lead < 0x80) return lead;
  size_t needed = 0;
  char32_t code = 0;
  char32_t smallest = 0;
  // C0 and C1 are left out because they could only start overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    needed = 1;
    code = lead & 0x1F;
    smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    needed = 2;
    code = lead & 0x0F;
    smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    needed = 3;
    code = lead & 0x07;
    smallest = 0x10000;
  } else {
    return kReplacement;
  }
  // at + needed is the index of the last byte. E4 B8 at the end of a text needs index 2 of 2
  // bytes, so it is cut short.
  if (at + needed >= text.size()) return kReplacement;
  for (size_t k = 1; k <= needed; ++k) {
    const auto byte = static_cast<unsigned char>(text[at + k]);
    if (!isContinuation(byte)) return kReplacement;
    // Each continuation byte adds six bits: E4 B8 AD goes from 4 to 0x138 to 0x4E2D (中).
    code = (code << 6) | (byte & 0x3F);
  }
  // The lead byte alone cannot rule these out: E0 80 AF gives 0x2F (overlong), ED A0 80 gives
  // 0xD800 (a surrogate), F4 90 80 80 gives 0x110000 (too large).
  if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return kReplacement;
  }
  // Set only on success. Every failure leaves 1, so the caller moves on by one byte and a good
  // character right after a bad byte is kept.
  length = needed + 1;
  return code;
}

// Byte offset of character `index` (counting from 0), or the text's size.
size_t byteOffsetOf(std::string_view utf8, size_t index) {
  size_t offset = 0;
  // Stops at the end of the text, so the offset is always a valid start for substr, however large
  // the index.
  for (size_t i = 0; i < index && offset < utf8.size(); ++i) {
    offset += utf8CharacterLength(utf8, offset);
  }
  return offset;
}

}  // namespace

size_t utf8CharacterLength(std::string_view text, size_t at) {
  if (at >= text.size()) return 0;
  if (static_cast<unsigned char>(text[at]) < 0x80) return 1;
  size_t length = 1;
  decodeAt(text, at, length);
  return length;
}

bool isValidUtf8(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    size_t length = 1;
    // The length tells an invalid byte from a genuine U+FFFD in the text, which is EF BF BD and
    // has length 3.
    if (decodeAt(text, at, length) == kReplacement && length == 1) return false;
    at += length;
  }
  return true;
}

std::string validUtf8(std::string_view text) {
  if (isValidUtf8(text)) return std::string(text);
  std::string out;
  out.reserve(text.size() + 16);
  for (size_t at = 0; at < text.size();) {
    size_t length = 1;
    const char32_t code = decodeAt(text, at, length);
    if (length == 1 && code == kReplacement) {
      appendUtf8(out, kReplacement);
    } else {
      out.append(text.substr(at, length));
    }
    at += length;
  }
  return out;
}

// The pieces are views into the caller's text and must not outlive it.
std::vector<std::string_view> utf8Characters(std::string_view text) {
  std::vector<std::string_view> characters;
  characters.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const size_t length = utf8CharacterLength(text, at);
    characters.push_back(text.substr(at, length));
    at += length;
  }
  return characters;
}

size_t characterCount(std::string_view utf8) {
  size_t count = 0;
  for (size_t at = 0; at < utf8.size(); ++count) at += utf8CharacterLength(utf8, at);
  return count;
}

std::string firstCharacters(std::string_view utf8, size_t count) {
  return std::string(utf8.substr(0, byteOffsetOf(utf8, count)));
}

std::string dropCharacters(std::string_view utf8, size_t count) {
  return std::string(utf8.substr(byteOffsetOf(utf8, count)));
}

std::string middleCharacters(std::string_view utf8, size_t first, size_t count) {
  // Position 0 counts as 1; otherwise first - 1 would wrap round to a huge index and give an empty
  // result. For "a中b", first 2 and count 1 skip one byte and keep the next three: "中".
  if (first == 0) first = 1;
  const std::string_view rest = utf8.substr(byteOffsetOf(utf8, first - 1));
  return std::string(rest.substr(0, byteOffsetOf(rest, count)));
}

std::u32string decodeUtf8(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    size_t length = 1;
    out.push_back(decodeAt(utf8, at, length));
    at += length;
  }
  return out;
}

void appendUtf8(std::string& out, char32_t code) {
  // Keeps the output well-formed for any input, since surrogates and values past U+10FFFF have no
  // UTF-8 form.
  if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = kReplacement;
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

std::string encodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char32_t code : text) appendUtf8(out, code);
  return out;
}

}  // namespace tolvane
