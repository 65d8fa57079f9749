#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "history/results_source_parsers.h"

namespace tolvane {

// What one source of draws gave in one update.
struct SourceAnswer {
  std::string name;               // "官方接口", "历史文件", "开奖网站"
  bool on = false;                // its address is set (or built in)
  bool asked = false;             // it was asked (a cancel skips the sources after it)
  std::string failure;            // why it gave nothing; empty when it answered
  std::vector<SourceDraw> draws;  // the draws after the history's latest, in issue order
};

// The issue that may follow `previous` in the history file, which keeps the
// draws of a year by position: the year's next one, or the first of the
// next year. The update's one gap rule (the import words its own).
bool followsInHistory(uint32_t previous, uint32_t issue);

// The new draws all sources together give, in issue order, and how they
// were confirmed.
struct CrossCheckedDraws {
  std::vector<SourceDraw> draws;
  size_t byThree = 0;  // the same number from three sources
  size_t byTwo = 0;    // from two sources, no third to disagree
  // Per source (in the order of the answers), the draws only it gave.
  std::vector<size_t> onlyFrom;
  // Why the draws end before the sources do: two numbers for one issue, or
  // a gap. Empty when every draw the sources gave is kept.
  std::string stop;
};

// Walks the issues after `after` that any source gives, in order. A draw
// is kept when every source that gives it gives the same number; the first
// issue with two numbers, or the first that does not follow the one before,
// ends the walk (nothing from it on is kept). `after` is the history's
// latest issue; for an empty history the year's issue 000.
CrossCheckedDraws crossCheckDraws(uint32_t after, const std::vector<SourceAnswer>& answers);

// "新增 45 期：两个来源一致 43 期，仅官方接口 2 期。", then why the update
// stopped early and which sources could not be read, one line each; for no
// new draw the stop and the failures alone.
std::string crossCheckReport(const CrossCheckedDraws& checked,
                             const std::vector<SourceAnswer>& answers);

// Every source that is on was asked and failed.
bool everySourceFailed(const std::vector<SourceAnswer>& answers);

}  // namespace tolvane
