/*
 * Reads one slip file and prepares what the viewer and the plan panel show. viewSlip checks the
 * name, loads the text and derives the rest from it, except the prize and start issue, which come
 * from the name alone. The colours and the count are found by searching for the labels and rule
 * lines that the slip writers put into the text.
 */
#include "slips/slip_view.h"

#include <algorithm>
#include <filesystem>

#include "base/ascii_text.h"
#include "files/text_file.h"
#include "slips/slip_file_reader.h"
#include "slips/slip_name.h"
#include "text/rich_text_document.h"

namespace tolvane {
namespace {

constexpr Rgb kHeadColour = 0x000000;
constexpr Rgb kNumbersColour = 0xFF0000;
constexpr Rgb kSourcesColour = 0x0000FF;

// The count exactly as the plan panel takes it: the text between the first
// "投注金额：" and the next "注"; an optimised slip states it in "实际投注：".
std::string countTextOf(std::string_view text) {
  for (const std::string_view label : {"投注金额：", "实际投注："}) {
    const size_t at = text.find(label);
    if (at == std::string_view::npos) continue;
    const size_t start = at + label.size();
    const size_t end = text.find("注", start);
    // A label without a following "注" is passed over and the next label is tried.
    if (end == std::string_view::npos) continue;
    return std::string(text.substr(start, end - start));
  }
  return {};
}

}  // namespace

std::vector<ColouredRange> slipViewColours(const std::string& text) {
  const RichTextDocument document(text);
  std::vector<ColouredRange> colours;
  const auto equals = document.findAll("=");
  // The amount line contains "=" too, so the last one is needed: it ends the closing rule line.
  if (!equals.empty()) {
    const size_t last = equals.back();
    colours.push_back({0, last + 1, kHeadColour});
    // With the last "=" at 129, black covers 130 characters, CR LF stand at 130 and 131, and red
    // starts at 132. The test also keeps the unsigned subtraction from wrapping when nothing
    // follows.
    if (last + 3 < document.length()) {
      colours.push_back({last + 3, document.length() - (last + 3), kNumbersColour});
    }
  }
  const auto sources = document.findAll("分别为：");
  if (!sources.empty()) {
    const size_t start = document.lineEnd(sources.front()) + 2;
    for (const size_t total : document.findAll("\r\n总计需投：")) {
      // Blue starts on the line after the label and stops before the CR LF ahead of the total. It
      // lies inside the black range and must be applied after it.
      if (total >= start) {
        colours.push_back({start, total - start, kSourcesColour});
        break;
      }
    }
  }
  return colours;
}

SlipView viewSlip(const ProgramFolder& folder, const std::string& slipName) {
  SlipView view;
  if (Outcome unsafe = slipNameRefusal(slipName); unsafe.refused) {
    view.outcome = std::move(unsafe);
    return view;
  }
  const auto path = folder.slipFile(slipName);
  std::error_code error;
  // A missing file is no refusal: shown stays false and the other fields keep their defaults.
  if (!std::filesystem::exists(path, error)) return view;
  view.shown = true;
  view.text = readWholeFile(path);
  view.colours = slipViewColours(view.text);
  view.countText = countTextOf(view.text);
  view.prizeText = contains(slipName, kStraightMark) ? "1040" : "173";
  view.startIssue = firstCharacters(slipName, 7);
  view.sortedNumbers = slipNumbers(view.text);
  std::sort(view.sortedNumbers.begin(), view.sortedNumbers.end());
  view.outcome = Outcome::done(SoundCue::Ok);
  return view;
}

}  // namespace tolvane
