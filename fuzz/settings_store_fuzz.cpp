// The key-value store on any file text: reading a value or a section and
// writing a value must keep every other line and read the value back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/gbk_text.h"
#include "files/ini_store.h"
#include "files/program_folder.h"
#include "files/program_settings.h"
#include "stats/catalogue.h"
#include "stats/omission_count.h"
#include "valid_utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = tolvane::gbkToUtf8({reinterpret_cast<const char*>(data), size});
  using tolvane::fuzz::requireValidUtf8;
  requireValidUtf8(tolvane::iniSectionInText(text, "s"));
  requireValidUtf8(tolvane::iniValueInText(text, "s", "kx"));
  requireValidUtf8(tolvane::iniValueInText(text, "jh", ""));
  // The typed settings and what they make: messages, regrouping labels.
  const tolvane::IniDocument settings = tolvane::IniDocument::parse(text);
  // A document gives back its lines as they were, each ended in CR LF
  // whether the file ended it in CR LF or in LF alone.
  std::string lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const size_t next = end + 1;
    if (end > start && text[end - 1] == '\r') --end;
    lines.append(text, start, end - start).append("\r\n");
    start = next;
  }
  if (settings.text() != lines) std::abort();
  const tolvane::Settings typed =
      tolvane::Settings::read(tolvane::ProgramFolder("fuzz"), [&](const std::filesystem::path&) {
        tolvane::IniFileRead read;
        read.document = settings;
        return read;
      });
  for (const tolvane::SettingKey* key : tolvane::allSettingKeys())
    requireValidUtf8(typed.value(*key).problem);
  requireValidUtf8(tolvane::readWholeSetting(typed, tolvane::settings::kQuickSelect).problem);
  requireValidUtf8(tolvane::omissionCountRangeRefusal(settings.value("s", "t3")).message);
  tolvane::RandomGroupings groupings;
  for (size_t r = 1; r <= tolvane::kRandomGroupingCount; ++r)
    groupings.values[r - 1] = tolvane::readRandomGrouping(typed, r);
  static const tolvane::CombinationItem* const item = tolvane::findItem("●随机1分组3码出2-2");
  for (const auto& pattern : *tolvane::patternsOf(*item, groupings))
    requireValidUtf8(pattern.label);
  const std::string written = tolvane::iniTextWithValue(text, "s", "随1", "0123-4567");
  // A key written into a section the text really holds as a line reads back.
  if (written.size() < 4 || written.substr(written.size() - 2) != "\r\n") std::abort();
  if (tolvane::iniValueInText(written, "s", "随1") != "0123-4567") std::abort();
  requireValidUtf8(written);
  (void)tolvane::utf8ToGbk(written);
  return 0;
}
