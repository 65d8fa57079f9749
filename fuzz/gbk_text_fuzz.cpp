// GBK decoding of any bytes gives valid UTF-8, and valid UTF-8 survives the
// way to GBK (GB18030 where GBK has no code) and back: every character comes
// back unchanged, except the few private-use characters that have no code
// at all, which are written as "?" on purpose.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/gbk_text.h"
#include "files/utf8_text.h"
#include "valid_utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string decoded = tolvane::gbkToUtf8(bytes);
  tolvane::fuzz::requireValidUtf8(decoded);
  const std::string valid = tolvane::validUtf8(bytes);
  tolvane::fuzz::requireValidUtf8(valid);
  std::string expected;
  for (const std::string_view character : tolvane::utf8Characters(valid)) {
    const bool held = character == "?" || tolvane::utf8ToGbk(character) != "?";
    expected += held ? character : std::string_view("?");
  }
  if (tolvane::gbkToUtf8(tolvane::utf8ToGbk(valid)) != expected) std::abort();
  if (tolvane::characterCount(valid) != tolvane::decodeUtf8(valid).size()) std::abort();
  return 0;
}
