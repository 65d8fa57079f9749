#include "files/gbk_text.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace tolvane {
namespace {

class IconvHandle {
 public:
  IconvHandle(const char* to, const char* from) : handle_(iconv_open(to, from)) {
    if (handle_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
    }
  }
  ~IconvHandle() { iconv_close(handle_); }
  IconvHandle(const IconvHandle&) = delete;
  IconvHandle& operator=(const IconvHandle&) = delete;

  // Converts one whole unit; false when iconv refuses it.
  bool convert(std::string_view in, std::string& out) {
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    char buffer[16];
    char* inPtr = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    if (iconv(handle_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) ||
        inLeft != 0) {
      return false;
    }
    out.append(buffer, static_cast<size_t>(outPtr - buffer));
    return true;
  }

 private:
  iconv_t handle_;
};

IconvHandle& utf8ToCp936() {
  thread_local IconvHandle handle("CP936", "UTF-8");
  return handle;
}
IconvHandle& utf8ToGb18030() {
  thread_local IconvHandle handle("GB18030", "UTF-8");
  return handle;
}
IconvHandle& cp936ToUtf8() {
  thread_local IconvHandle handle("UTF-8", "CP936");
  return handle;
}
IconvHandle& gb18030ToUtf8() {
  thread_local IconvHandle handle("UTF-8", "GB18030");
  return handle;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

size_t utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

std::string encodeCharacter(std::string_view character) {
  std::string bytes;
  if (!utf8ToCp936().convert(character, bytes) && !utf8ToGb18030().convert(character, bytes)) {
    bytes = "?";
  }
  return bytes;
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

// The same for reading: every two-byte GBK character is decoded once.
class GbkDecodingCache {
 public:
  bool appendPair(std::string_view pair, std::string& out) {
    const size_t index =
        (static_cast<unsigned char>(pair[0]) << 8) | static_cast<unsigned char>(pair[1]);
    Entry& entry = entries_[index];
    if (entry.state == kUnknown) {
      std::string utf8;
      if (cp936ToUtf8().convert(pair, utf8) && utf8.size() <= sizeof entry.bytes) {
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
      out.push_back(static_cast<char>(lead));
      ++i;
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
          gb18030ToUtf8().convert(gbk.substr(i, 4), out)) {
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
