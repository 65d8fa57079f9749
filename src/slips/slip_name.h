#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/outcome.h"
#include "files/utf8_text.h"
#include "history/draw_history.h"

namespace tolvane {

inline constexpr std::string_view kStraightMark = "●";
inline constexpr std::string_view kGroupMark = "◎";

// The issue new slips are made for: the latest issue plus one, or the
// current year followed by "001" when that would not fall in the current
// year (a new year, or an empty history).
std::string targetIssue(const DrawHistory& history, int currentYear);

// issue + "期" + item + "→" + label, every "*" replaced by "#" so that the
// name is usable as a file name.
std::string patternSlipName(std::string_view issue, std::string_view itemName,
                            std::string_view label);

// issue + "期●定位复式" + D1 + "-" + D2 + "-" + D3.
std::string positionCompoundSlipName(std::string_view issue, std::string_view d1,
                                     std::string_view d2, std::string_view d3);

// A slip name becomes a file name below data/3d. Names come back from the
// snapshot file and the command line, so a name that could reach elsewhere is
// refused: empty, a path separator, "..", a drive colon or a control
// character. Returns the refusal, not refused when the name is safe.
Outcome slipNameRefusal(std::string_view slipName);
bool isSafeSlipName(std::string_view slipName);

// Every occurrence of a text replaced.
std::string replaceAllText(std::string_view text, std::string_view from, std::string_view to);

}  // namespace tolvane
