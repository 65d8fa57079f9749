#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"
#include "files/program_folder.h"
#include "history/draw.h"
#include "net/web_download.h"

namespace tolvane {

// Shown when no year brought a new draw.
inline constexpr const char* kNoNewDataText = "中国福利彩票3D还没有最新数据，请稍候再试！";

// New draws kept for one year in one update. The game draws fewer than 360
// times a year, so this only ends a runaway loop on a site that answers
// every address.
inline constexpr int kMaxDrawsPerYear = 365;

// Removes the HTML tags: while a "<" is left, the tag from the first "<" to
// the next ">" is removed everywhere it occurs; an unclosed tag cuts the text
// off before its "<". The caller's text is replaced by the result as well.
std::string datacleardm(std::string& text);

// Tabs become spaces, line feeds go, then every space goes. Carriage returns
// stay, so digits split across lines are not read as a number.
std::string normaliseResultsPage(std::string_view pageText);

// The straight number on a results page (decoded text), or nothing when the
// page lacks "截止兑奖时间" or "开奖号码" or the number is not three digits.
std::optional<std::string> straightNumberOfPage(std::string_view pageText);

// Results site + "/kaijiang/3d/": the page of the latest results, which the
// window opens after a win.
std::string resultsIndexAddress(std::string_view resultsSite);
// Results site + "/kaijiang/3d/" + issue + ".html".
std::string resultsPageAddress(std::string_view resultsSite, std::string_view issue);

struct ResultsUpdateOptions {
  int currentYear = 0;  // the last year to look at: the local clock's year
  // hooks.cancelled ends the update: the running transfer stops, the draws
  // found so far in this year are written, and no later year is tried.
  DownloadHooks hooks;
  // Told of every draw as soon as its page has been read, before its year is
  // written, so that a window can show it at once.
  std::function<void(const DrawRecord&)> onDrawFound;
};

// "更新已取消" and how many draws were kept.
std::string updateCancelledText(size_t drawsKept);

struct ResultsUpdateResult {
  // The draws appended to the history file, oldest first: the rows the
  // window adds to the history grid.
  std::vector<DrawRecord> newRows;
  // Refused, or a year could not be written: the cue Error and what went
  // wrong (newRows still holds the years written before). Otherwise the cue
  // Found when at least one draw was added, and the text to show with an
  // information icon (none after new draws that were not cancelled).
  Outcome outcome;
  bool cancelled = false;  // the caller cancelled; newRows were still written
};

// The update: fetches the page of every issue after the latest draw of the
// history file, year by year up to the current year, and appends each year's
// new draws with one write. Never runs twice at once (FolderLock).
ResultsUpdateResult runResultsUpdate(const ProgramFolder& folder,
                                     const ResultsUpdateOptions& options);

}  // namespace tolvane
