#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/outcome.h"
#include "files/program_folder.h"
#include "grid/stats_grid.h"

namespace tolvane {

// A coloured character range of the slip viewer (positions in characters,
// a CR LF pair counting two).
struct ColouredRange {
  size_t start = 0;
  size_t count = 0;
  Rgb colour = 0;

  friend bool operator==(const ColouredRange&, const ColouredRange&) = default;
};

// What clicking a slip shows: the file as plain text with its colours, and
// the values the plan panel takes from it while that panel is shown.
struct SlipView {
  Outcome outcome;     // refused for an unsafe name; cue "ok" when shown
  bool shown = false;  // false when the slip's file does not exist
  std::string text;
  std::vector<ColouredRange> colours;  // in the order they are applied
  // For the plan panel:
  std::string countText;   // the text between "投注金额：" and the next "注"
  std::string prizeText;   // "1040" for a straight slip, "173" for any other
  std::string startIssue;  // the first seven characters of the name
  std::vector<std::string> sortedNumbers;
};

SlipView viewSlip(const ProgramFolder& folder, const std::string& slipName);

// The viewer colours of a slip text: black up to the last "=", red from the
// line after it, and the source-slip lines of an optimised slip blue.
std::vector<ColouredRange> slipViewColours(const std::string& text);

}  // namespace tolvane
