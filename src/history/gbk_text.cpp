/*
 * Converts text between UTF-8 and the Chinese code pages one character at a time, so that a
 * character no converter takes costs only itself: "?" towards GBK, U+FFFD towards UTF-8. ASCII
 * bytes are copied without iconv. For the rest two converters are tried in turn, and the second
 * gets its chance only because a refused conversion leaves the output untouched. The converters
 * are opened per thread at their first use and stay open until the thread ends.
 */
#include "history/gbk_text.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace tolvane {
namespace {

class IconvHandle {
 public:
  // When the open fails the constructor throws, so the destructor does not run and iconv_close is
  // never given the invalid handle.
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
    // Puts the descriptor back in its initial state, so that a unit refused earlier cannot affect
    // this one.
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    char buffer[16];
    char* inPtr = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    // Input left over counts as a refusal too. The output is appended only after this test, from
    // the local buffer.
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
  // A descriptor carries conversion state between calls, so threads must not share one.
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

// A byte that cannot start a character (0x80 to 0xBF, or 0xF8 and above) gives 1, so the caller
// always moves forward.
size_t utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

}  // namespace

std::string utf8ToGbk(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      out.push_back(static_cast<char>(lead));
      ++i;
      continue;
    }
    size_t length = utf8SequenceLength(lead);
    // A character cut off by the end of the text is shortened to what is there: E4 BD as the last
    // two bytes asks for 3 and gets 2, and becomes a single "?".
    if (i + length > utf8.size()) length = utf8.size() - i;
    const std::string_view character = utf8.substr(i, length);
    // GB18030 is asked only for what code page 936 lacks, so common characters keep their two-byte
    // form.
    if (!utf8ToCp936().convert(character, out) && !utf8ToGb18030().convert(character, out)) {
      out.push_back('?');
    }
    i += length;
  }
  return out;
}

std::string gbkToUtf8(std::string_view gbk) {
  std::string out;
  // A two-byte character usually becomes three bytes in UTF-8, hence half as much again.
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
      // A second byte of 0x30 to 0x39 marks GB18030's four-byte form; two-byte characters have
      // second bytes from 0x40 up, so trying four bytes first cannot swallow one of them.
      if (second >= 0x30 && second <= 0x39 && i + 3 < gbk.size() &&
          gb18030ToUtf8().convert(gbk.substr(i, 4), out)) {
        i += 4;
        continue;
      }
      if (cp936ToUtf8().convert(gbk.substr(i, 2), out)) {
        i += 2;
        continue;
      }
    }
    // Only the lead byte is given up and the next one is read afresh: 81 0D becomes U+FFFD
    // followed by the carriage return, so a line end survives.
    out.append(kReplacement);
    ++i;
  }
  return out;
}

}  // namespace tolvane
