#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"

namespace tolvane {

// The answers of the public results sources, read strictly: an answer that
// is not wholly of its source's shape is refused with the reason, so that a
// broken or hostile answer never becomes a draw.

// One draw as a source gives it.
struct SourceDraw {
  uint32_t issue = 0;  // 2026001
  std::array<char, 3> straight{};

  std::string issueText() const { return std::to_string(issue); }
  std::string straightText() const { return {straight.begin(), straight.end()}; }

  friend bool operator==(const SourceDraw&, const SourceDraw&) = default;
};

// Rows of one page of the official interface, and the answer's whole size.
inline constexpr size_t kOfficialPageSize = 30;
// Far above one page of 30 draws with their prize tables (about 20 kB).
inline constexpr size_t kMaxOfficialPageBytes = 1024 * 1024;
// The whole history of the game is about 300 kB; a text many times that is
// no archive of its draws.
inline constexpr size_t kMaxArchiveBytes = 8 * 1024 * 1024;

// Years an issue of a source may have: the game's draws start in 2002; a
// year outside these is a nonsense issue.
inline constexpr uint32_t kFirstIssueYear = 2000;
inline constexpr uint32_t kLastIssueYear = 2099;

// A seven-digit issue of a year above whose sequence is 001 or later, else 0.
uint32_t strictIssue(std::string_view text);

struct OfficialNoticePage {
  uint64_t total = 0;  // rows of all pages
  std::vector<SourceDraw> draws;
};

// One page of the draw-notice interface: a JSON object with "total" and the
// rows in "result", each with the issue in "code" and the three digits in
// "red" ("5,2,8"); other fields are ignored. Refused when it is not that
// (not JSON, "state" not 0, a field of the wrong type, an issue or a number
// that is none, more rows than a page holds, one issue with two numbers).
Result<OfficialNoticePage> parseOfficialNoticePage(std::string_view text);

// The archive text: one draw a line, "2002001 2002-01-01 0 7 3 …" (issue,
// date, the three digits, then columns that are ignored), oldest first. Any
// other line, an issue out of order or given twice with two numbers refuses
// the whole text.
Result<std::vector<SourceDraw>> parseResultsArchive(std::string_view text);

}  // namespace tolvane
