#include "files/gbk_text.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "files/utf8_text.h"
#include "platform/code_pages.h"

namespace tolvane {
namespace {

using platform::CodePage;

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

size_t utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

// GB18030 maps every character above the basic plane, in order, onto the
// four-byte codes from 90 30 81 30 (ten, 126, ten values for the last three
// bytes). Computed here, because iconv drops some of them (the language
// tags U+E0000..U+E007F) without a word.
constexpr char32_t kFirstSupplementary = 0x10000;
constexpr char32_t kLastCharacter = 0x10FFFF;

std::optional<std::string> supplementaryGb18030(std::string_view character) {
  const std::u32string codes = decodeUtf8(character);
  if (codes.size() != 1 || codes[0] < kFirstSupplementary || codes[0] > kLastCharacter ||
      !isValidUtf8(character)) {
    return std::nullopt;
  }
  char32_t linear = codes[0] - kFirstSupplementary;
  char bytes[4];
  bytes[3] = static_cast<char>(0x30 + linear % 10);
  linear /= 10;
  bytes[2] = static_cast<char>(0x81 + linear % 126);
  linear /= 126;
  bytes[1] = static_cast<char>(0x30 + linear % 10);
  linear /= 10;
  bytes[0] = static_cast<char>(0x90 + linear);
  return std::string(bytes, 4);
}

// The character of a four-byte code above the basic plane, appended as
// UTF-8; false for any other four bytes.
bool appendSupplementary(std::string_view code, std::string& out) {
  const auto byte = [&code](size_t k) { return static_cast<unsigned char>(code[k]); };
  if (code.size() != 4 || byte(0) < 0x90 || byte(0) > 0xE3 || byte(1) < 0x30 || byte(1) > 0x39 ||
      byte(2) < 0x81 || byte(2) > 0xFE || byte(3) < 0x30 || byte(3) > 0x39) {
    return false;
  }
  const char32_t linear =
      ((static_cast<char32_t>(byte(0) - 0x90) * 10 + (byte(1) - 0x30)) * 126 + (byte(2) - 0x81)) *
          10 +
      (byte(3) - 0x30);
  if (linear > kLastCharacter - kFirstSupplementary) return false;
  appendUtf8(out, kFirstSupplementary + linear);
  return true;
}

// Code page 936 where it holds the character, else GB18030 as iconv has it
// (six characters above the basic plane have two-byte codes there), else the
// computed four-byte form. Only a few private-use characters of the basic
// plane, which GB18030 has since given to standard characters and iconv no
// longer maps, are left: they become "?".
std::string encodeCharacter(std::string_view character) {
  std::string bytes;
  if (platform::encodeCharacter(CodePage::Gbk, character, bytes) ||
      platform::encodeCharacter(CodePage::Gb18030, character, bytes)) {
    return bytes;
  }
  return supplementaryGb18030(character).value_or("?");
}

// Files such as the all-patterns file repeat a handful of symbols (★, ●)
// hundreds of thousands of times; iconv per character would dominate, so
// each character of the basic plane is converted once and remembered.
class GbkEncodingCache {
 public:
  std::string_view bytesOf(std::string_view character) {
    const char32_t code = codePoint(character);
    if (code >= kPlaneSize) {
      scratch_ = encodeCharacter(character);
      return scratch_;
    }
    Entry& entry = entries_[code];
    if (entry.length == 0) {
      const std::string bytes = encodeCharacter(character);
      entry.length = static_cast<unsigned char>(std::min<size_t>(bytes.size(), 4));
      for (size_t k = 0; k < entry.length; ++k) entry.bytes[k] = bytes[k];
    }
    return std::string_view(entry.bytes, entry.length);
  }

  // The same bytes written to `to`, which has room for four; returns their
  // count. One fixed-size copy instead of a call per character.
  size_t write(std::string_view character, char* to) {
    const char32_t code = codePoint(character);
    if (code < kPlaneSize) {
      const Entry& entry = entries_[code];
      if (entry.length != 0) {
        std::memcpy(to, entry.bytes, sizeof entry.bytes);
        return entry.length;
      }
    }
    const std::string_view bytes = bytesOf(character);
    const size_t count = std::min<size_t>(bytes.size(), 4);
    std::memcpy(to, bytes.data(), count);
    return count;
  }

 private:
  static constexpr char32_t kPlaneSize = 0x10000;
  struct Entry {
    char bytes[4] = {};
    unsigned char length = 0;
  };

  static char32_t codePoint(std::string_view character) {
    const auto lead = static_cast<unsigned char>(character[0]);
    // A broken sequence must not share a cache entry with the character
    // whose low bits it happens to carry.
    auto continuation = [&](size_t k) { return (character[k] & 0xC0) == 0x80; };
    if (character.size() == 2 && continuation(1))
      return ((lead & 0x1Fu) << 6) | (character[1] & 0x3Fu);
    if (character.size() == 3 && continuation(1) && continuation(2)) {
      return ((lead & 0x0Fu) << 12) | ((character[1] & 0x3Fu) << 6) | (character[2] & 0x3Fu);
    }
    return kPlaneSize;  // four-byte or broken sequences are not cached
  }

  std::vector<Entry> entries_ = std::vector<Entry>(kPlaneSize);
  std::string scratch_;
};

GbkEncodingCache& encodingCache() {
  thread_local GbkEncodingCache cache;
  return cache;
}

// The same for reading: every two-byte character is decoded once.
class GbkDecodingCache {
 public:
  bool appendPair(std::string_view pair, std::string& out) {
    const size_t index =
        (static_cast<unsigned char>(pair[0]) << 8) | static_cast<unsigned char>(pair[1]);
    Entry& entry = entries_[index];
    if (entry.state == kUnknown) {
      std::string utf8;
      // A pair that code page 936 lacks may still be a two-byte GB18030
      // character, as the writer produces for one code page 936 cannot hold.
      const bool decoded = platform::decodeCharacter(CodePage::Gbk, pair, utf8) ||
                           platform::decodeCharacter(CodePage::Gb18030, pair, utf8);
      if (decoded && utf8.size() <= sizeof entry.bytes) {
        entry.state = kValid;
        entry.length = static_cast<unsigned char>(utf8.size());
        for (size_t k = 0; k < utf8.size(); ++k) entry.bytes[k] = utf8[k];
      } else {
        entry.state = kInvalid;
      }
    }
    if (entry.state == kInvalid) return false;
    out.append(entry.bytes, entry.length);
    return true;
  }

 private:
  enum State : unsigned char { kUnknown, kValid, kInvalid };
  struct Entry {
    char bytes[4] = {};
    unsigned char length = 0;
    State state = kUnknown;
  };
  std::vector<Entry> entries_ = std::vector<Entry>(0x10000);
};

GbkDecodingCache& decodingCache() {
  thread_local GbkDecodingCache cache;
  return cache;
}

}  // namespace

Outcome gbkConversionRefusal() {
  if (!platform::codePagesAvailable())
    return Outcome::refusal(std::string(kNoGbkConversionMessage));
  return {};
}

void appendUtf8AsGbk(std::string& out, std::string_view utf8) {
  // Large texts such as the all-patterns file go through here; the bytes are
  // gathered in a small buffer and appended a block at a time.
  GbkEncodingCache& cache = encodingCache();
  char buffer[4096];
  constexpr size_t kRoom = sizeof buffer - 4;  // a character takes at most four bytes
  size_t used = 0;
  size_t i = 0;
  const size_t size = utf8.size();
  while (i < size) {
    if (used >= kRoom) {
      out.append(buffer, used);
      used = 0;
    }
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      buffer[used++] = static_cast<char>(lead);
      ++i;
      continue;
    }
    size_t length = utf8SequenceLength(lead);
    if (i + length > size) length = size - i;
    used += cache.write(std::string_view(utf8.data() + i, length), buffer + used);
    i += length;
  }
  out.append(buffer, used);
}

std::string utf8ToGbk(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  appendUtf8AsGbk(out, utf8);
  return out;
}

std::string gbkToUtf8(std::string_view gbk) {
  std::string out;
  out.reserve(gbk.size() + gbk.size() / 2);
  size_t i = 0;
  while (i < gbk.size()) {
    const auto lead = static_cast<unsigned char>(gbk[i]);
    if (lead < 0x80) {
      // A run of ASCII goes over in one piece: most of a file is ASCII, and
      // a history line can be megabytes of it.
      size_t end = i + 1;
      while (end < gbk.size() && static_cast<unsigned char>(gbk[end]) < 0x80) ++end;
      out.append(gbk.substr(i, end - i));
      i = end;
      continue;
    }
    if (lead == 0x80) {  // code page 936's euro sign
      out.append("\xE2\x82\xAC");
      ++i;
      continue;
    }
    if (lead <= 0xFE && i + 1 < gbk.size()) {
      const auto second = static_cast<unsigned char>(gbk[i + 1]);
      if (second >= 0x30 && second <= 0x39 && i + 3 < gbk.size() &&
          (platform::decodeCharacter(CodePage::Gb18030, gbk.substr(i, 4), out) ||
           appendSupplementary(gbk.substr(i, 4), out))) {
        i += 4;
        continue;
      }
      if (decodingCache().appendPair(gbk.substr(i, 2), out)) {
        i += 2;
        continue;
      }
    }
    out.append(kReplacement);
    ++i;
  }
  return out;
}

}  // namespace tolvane
