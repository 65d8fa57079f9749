#include "history/results_update.h"

#include <algorithm>
#include <cstdio>

#include "files/folder_lock.h"
#include "files/text_file.h"
#include "files/utf8_text.h"
#include "history/history_file.h"
#include "net/http_downloader.h"
#include "net/site_settings.h"

namespace tolvane {
namespace {

constexpr std::string_view kDeadlineLabel = "截止兑奖时间";
constexpr std::string_view kNumberLabel = "开奖号码";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string issueOf(int year, int sequence) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d%03d", year, sequence);
  return text;
}

// The year of an issue number, or -1 when its first four characters are not
// digits.
int yearOfIssue(std::string_view issue) {
  if (issue.size() < 7) return -1;
  int year = 0;
  for (const char c : issue.substr(0, 4)) {
    if (!isDigit(c)) return -1;
    year = year * 10 + (c - '0');
  }
  return year;
}

int sequenceOfIssue(std::string_view issue) {
  int sequence = 0;
  for (const char c : issue.substr(4)) {
    if (!isDigit(c)) return -1;
    sequence = sequence * 10 + (c - '0');
  }
  return sequence;
}

}  // namespace

std::string datacleardm(std::string& text) {
  for (;;) {
    const size_t start = text.find('<');
    if (start == std::string::npos) break;
    const size_t end = text.find('>', start);
    if (end == std::string::npos) {
      text.erase(start);
      break;
    }
    const std::string tag = text.substr(start, end - start + 1);
    std::string rest;
    rest.reserve(text.size());
    size_t from = 0;
    for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, from)) {
      rest.append(text, from, at - from);
      from = at + tag.size();
    }
    rest.append(text, from, std::string::npos);
    text = std::move(rest);
  }
  return text;
}

std::string normaliseResultsPage(std::string_view pageText) {
  std::string text;
  text.reserve(pageText.size());
  for (const char c : pageText) {
    if (c == '\n' || c == ' ' || c == '\t') continue;  // a tab is a space, and spaces go
    text.push_back(c);
  }
  return text;
}

std::optional<std::string> straightNumberOfPage(std::string_view pageText) {
  std::string text = normaliseResultsPage(pageText);
  datacleardm(text);
  const size_t deadline = text.find(kDeadlineLabel);
  if (deadline == std::string::npos || text.find(kNumberLabel) == std::string::npos)
    return std::nullopt;
  std::string_view rest(text);
  rest.remove_prefix(deadline + kDeadlineLabel.size());
  rest.remove_prefix(utf8CharacterLength(rest, 0));
  const size_t label = rest.find(kNumberLabel);
  if (label == std::string_view::npos) return std::nullopt;
  rest.remove_prefix(label + kNumberLabel.size());
  if (rest.size() < 3 || !isDigit(rest[0]) || !isDigit(rest[1]) || !isDigit(rest[2]))
    return std::nullopt;
  return std::string(rest.substr(0, 3));
}

std::string updateCancelledText(size_t drawsKept) {
  if (drawsKept == 0) return "更新已取消，没有找到新的开奖数据。";
  return "更新已取消，已找到的 " + std::to_string(drawsKept) + " 期开奖数据已保存。";
}

std::string resultsIndexAddress(std::string_view resultsSite) {
  return std::string(resultsSite) + "/kaijiang/3d/";
}

std::string resultsPageAddress(std::string_view resultsSite, std::string_view issue) {
  return resultsIndexAddress(resultsSite) + std::string(issue) + ".html";
}

ResultsUpdateResult runResultsUpdate(const ProgramFolder& folder,
                                     const ResultsUpdateOptions& options) {
  ResultsUpdateResult result;
  auto refuse = [&result](std::string text) {
    result.outcome = Outcome::refusal(std::move(text));
    return result;
  };
  const Result<std::string> site = readSiteAddress(folder, kResultsSiteKey);
  if (!site) return refuse(site.message());
  const auto lock = FolderLock::tryLock(folder);
  if (!lock) return refuse(lock.message());
  // Without the download library every page would look missing, and the
  // update would wrongly report that there are no new draws.
  if (Outcome unavailable = downloaderUnavailable(); unavailable.refused)
    return refuse(std::move(unavailable.message));

  // The history file is the truth: it may have grown since the caller loaded
  // it, and appending by position must continue from its real end.
  const HistoryFileRead read = readHistoryFile(folder.historyFile());
  if (!read.ok()) return refuse("无法读取历史数据文件，不能更新：" + read.failure);
  const DrawHistory& history = read.history;
  int firstYear = options.currentYear;
  int latestSequence = 0;
  if (!history.empty()) {
    firstYear = yearOfIssue(history.latest().issue);
    latestSequence = sequenceOfIssue(history.latest().issue);
    if (firstYear < 0 || latestSequence < 0)
      return refuse("历史数据的最新期号 " + history.latest().issue + " 无法识别，不能更新。");
  }

  const auto cancelled = [&options] { return downloadCancelled(options.hooks); };
  for (int year = firstYear; year <= options.currentYear && !result.outcome.refused && !cancelled();
       ++year) {
    std::string triplets;
    std::vector<DrawRecord> yearRows;
    const int start = year == firstYear ? latestSequence + 1 : 1;
    for (int sequence = start;
         sequence <= 999 && static_cast<int>(yearRows.size()) < kMaxDrawsPerYear && !cancelled();
         ++sequence) {
      const std::string issue = issueOf(year, sequence);
      downloadWebFile(folder, resultsPageAddress(*site, issue), options.hooks);
      // A page that arrived whole before the cancel still counts; a cut-off
      // transfer left no file and ends the year like a missing page.
      const std::optional<std::string> straight =
          straightNumberOfPage(readWholeFile(folder.downloadFile()));
      if (!straight) break;
      triplets += *straight;
      yearRows.push_back(makeDrawRecord(issue, *straight));
      if (options.onDrawFound) options.onDrawFound(yearRows.back());
    }
    if (triplets.empty()) continue;
    const WriteResult written =
        appendDraws(folder.historyFile(), issueOf(year, 0).substr(0, 4), triplets);
    if (!written) {
      // Later years are not written either: their draws would land behind a
      // gap that no later update could fill.
      result.outcome = Outcome::refusal("无法写入历史数据文件：" + written.message());
      break;
    }
    result.newRows.insert(result.newRows.end(), yearRows.begin(), yearRows.end());
  }

  deleteDownloadFile(folder);
  if (result.outcome.refused) return result;
  if (!result.newRows.empty()) result.outcome.cue = SoundCue::Found;
  if (cancelled()) {
    result.cancelled = true;
    result.outcome.message = updateCancelledText(result.newRows.size());
  } else if (result.newRows.empty()) {
    result.outcome.message = kNoNewDataText;
  }
  return result;
}

}  // namespace tolvane
