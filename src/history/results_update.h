#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/outcome.h"
#include "files/program_folder.h"
#include "files/settings.h"
#include "history/draw.h"
#include "history/results_page.h"
#include "net/web_download.h"

namespace tolvane {

// Shown when no source had a new draw.
inline constexpr const char* kNoNewDataText = "中国福利彩票3D还没有最新数据，请稍候再试！";

struct ResultsUpdateOptions {
  // The last year whose pages the results site (kjwz) is asked for: the
  // local clock's year; for an empty history also the year the draws start.
  int currentYear = 0;
  // Cancelling through hooks.control ends the update: the running transfer stops, no later
  // source is asked, and the draws of the sources read whole (and the
  // results site's pages read so far) are checked and written.
  DownloadHooks hooks;
  // Told of every draw as soon as it is confirmed (the results site's
  // draws, when it is the only source, as each page is read), before the
  // write, so that a window can show it at once.
  std::function<void(const DrawRecord&)> onDrawFound;
};

// "更新已取消" and how many draws were kept.
std::string updateCancelledText(size_t drawsKept);

struct ResultsUpdateResult {
  // The draws appended to the history file, oldest first: the rows the
  // window adds to the history grid.
  std::vector<DrawRecord> newRows;
  // The report: refused (cue Error) when the sources disagreed, left a gap
  // or all failed, or the write failed (newRows holds what was written);
  // otherwise the cue Found after new draws, and the report or
  // kNoNewDataText to show with an information icon.
  Outcome outcome;
  bool cancelled = false;  // the caller cancelled; newRows were still written
};

// The update: asks every source that is on (the official interface, the
// archive, then the results site) for the draws after the latest draw of
// the history file, cross-checks them and appends the new ones with one
// write. Never changes a draw already in the history, and never runs twice
// at once (FolderLock).
// The sources' addresses come from the settings (the window hands its job
// a copy).
ResultsUpdateResult runResultsUpdate(const ProgramFolder& folder, const Settings& settings,
                                     const ResultsUpdateOptions& options);

}  // namespace tolvane
