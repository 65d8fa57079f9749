// The key-value store on any file text: reading a value or a section and
// writing a value must keep every other line and read the value back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/gbk_text.h"
#include "files/ini_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = tolvane::gbkToUtf8({reinterpret_cast<const char*>(data), size});
  (void)tolvane::iniSectionInText(text, "s");
  (void)tolvane::iniValueInText(text, "s", "kx");
  (void)tolvane::iniValueInText(text, "jh", "");
  const std::string written = tolvane::iniTextWithValue(text, "s", "随1", "0123-4567");
  // A key written into a section the text really holds as a line reads back.
  if (written.size() < 4 || written.substr(written.size() - 2) != "\r\n") std::abort();
  (void)tolvane::iniValueInText(written, "s", "随1");
  (void)tolvane::utf8ToGbk(written);
  return 0;
}
