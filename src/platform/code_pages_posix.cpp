#include <iconv.h>

#include "platform/code_pages.h"

namespace tolvane::platform {
namespace {

// A system whose iconv lacks a code page gives a handle that converts
// nothing; codePagesAvailable tells the readers and writers so.
class IconvHandle {
 public:
  IconvHandle(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
  ~IconvHandle() {
    if (opened()) iconv_close(handle_);
  }
  bool opened() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
  IconvHandle(const IconvHandle&) = delete;
  IconvHandle& operator=(const IconvHandle&) = delete;

  // Converts one whole unit; false when iconv refuses it.
  bool convert(std::string_view in, std::string& out) {
    if (!opened()) return false;
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    char buffer[16];
    char* inPtr = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    // A unit that gives no bytes is refused too: iconv drops some characters
    // (the language tags U+E0000..U+E007F) without a word.
    if (iconv(handle_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) ||
        inLeft != 0 || outPtr == buffer) {
      return false;
    }
    out.append(buffer, static_cast<size_t>(outPtr - buffer));
    return true;
  }

 private:
  iconv_t handle_;
};

// One converter for each direction and thread: an iconv handle keeps state
// between calls, so threads must not share one.
enum class Conversion : size_t { kUtf8ToCp936, kUtf8ToGb18030, kCp936ToUtf8, kGb18030ToUtf8 };

IconvHandle& converter(Conversion conversion) {
  thread_local IconvHandle handles[] = {
      {"CP936", "UTF-8"}, {"GB18030", "UTF-8"}, {"UTF-8", "CP936"}, {"UTF-8", "GB18030"}};
  return handles[static_cast<size_t>(conversion)];
}

}  // namespace

bool encodeCharacter(CodePage page, std::string_view utf8Character, std::string& out) {
  return converter(page == CodePage::Gbk ? Conversion::kUtf8ToCp936 : Conversion::kUtf8ToGb18030)
      .convert(utf8Character, out);
}

bool decodeCharacter(CodePage page, std::string_view code, std::string& out) {
  return converter(page == CodePage::Gbk ? Conversion::kCp936ToUtf8 : Conversion::kGb18030ToUtf8)
      .convert(code, out);
}

bool codePagesAvailable() {
  for (const Conversion conversion : {Conversion::kUtf8ToCp936, Conversion::kUtf8ToGb18030,
                                      Conversion::kCp936ToUtf8, Conversion::kGb18030ToUtf8}) {
    if (!converter(conversion).opened()) return false;
  }
  return true;
}

}  // namespace tolvane::platform
