#include "history/results_update.h"

#include <algorithm>

#include "files/folder_lock.h"
#include "history/history_file.h"
#include "history/results_cross_check.h"
#include "history/results_sources.h"
#include "history/year_end_gap.h"
#include "net/http_downloader.h"
#include "net/site_settings.h"

namespace tolvane {
namespace {

std::string noSourceText() {
  const auto named = [](const SettingKey& key) {
    return std::string(key.name) + "（" + std::string(key.meaning) + "）";
  };
  return "没有可用的开奖数据来源：请在 data\\3d\\sz.ini 的 [s] 节设置 " +
         named(settings::kOfficialResults) + "、" + named(settings::kResultsArchive) + "或 " +
         named(settings::kResultsSite) + "。";
}

// One year's line each, in issue order.
std::vector<YearDraws> yearsOf(const std::vector<SourceDraw>& draws) {
  std::vector<YearDraws> years;
  for (const SourceDraw& draw : draws) {
    const std::string year = std::to_string(draw.issue / 1000);
    if (years.empty() || years.back().year != year) years.push_back({year, {}});
    years.back().triplets += draw.straightText();
  }
  return years;
}

}  // namespace

std::string updateCancelledText(size_t drawsKept) {
  if (drawsKept == 0) return "更新已取消，没有找到新的开奖数据。";
  return "更新已取消，已找到的 " + std::to_string(drawsKept) + " 期开奖数据已保存。";
}

ResultsUpdateResult runResultsUpdate(const ProgramFolder& folder, const Settings& settings,
                                     const ResultsUpdateOptions& options) {
  ResultsUpdateResult result;
  auto refuse = [&result](std::string text) {
    result.outcome = Outcome::refusal(std::move(text));
    return result;
  };
  if (everyResultsSourceIsOff(settings)) return refuse(noSourceText());
  const auto lock = FolderLock::tryLock(folder);
  if (!lock) return refuse(lock.message());
  // Without the download library every source would look down, and the
  // report would blame each of them.
  if (Outcome unavailable = downloaderUnavailable(); unavailable.refused)
    return refuse(std::move(unavailable.message));

  // The history file is the truth: it may have grown since the caller loaded
  // it, and appending by position must continue from its real end.
  const HistoryFileRead read = readHistoryFile(folder.historyFile());
  if (!read.ok()) return refuse("无法读取历史数据文件，不能更新：" + read.failure);
  const DrawHistory& history = read.history;
  uint32_t after = static_cast<uint32_t>(std::max(options.currentYear, 0)) * 1000;
  if (!history.empty()) {
    after = strictIssue(history.latest().issue);
    if (after == 0)
      return refuse("历史数据的最新期号 " + history.latest().issue + " 无法识别，不能更新。");
  }

  // The sources in the order they are asked; the results site, one request
  // per issue, last.
  std::vector<SourceAnswer> answers(3);
  answers[0].name = std::string(kOfficialSourceName);
  answers[1].name = std::string(kArchiveSourceName);
  answers[2].name = std::string(kSiteSourceName);
  const Result<std::optional<std::string>> official =
      readSourceAddress(settings, settings::kOfficialResults);
  const Result<std::optional<std::string>> archive =
      readSourceAddress(settings, settings::kResultsArchive);
  const bool siteSet = siteAddressIsSet(settings, settings::kResultsSite);
  const Result<std::string> site = readSiteAddress(settings, settings::kResultsSite);
  answers[0].on = !official || official->has_value();
  answers[1].on = !archive || archive->has_value();
  answers[2].on = siteSet;
  const bool siteAlone = siteSet && !answers[0].on && !answers[1].on;

  const auto cancelled = [&options] { return options.hooks.control.isCancelled(); };
  bool shownEarly = false;
  for (size_t source = 0; source < answers.size() && !cancelled(); ++source) {
    SourceAnswer& answer = answers[source];
    if (!answer.on) continue;
    const Result<std::optional<std::string>>& setting = source == 0 ? official : archive;
    if (source < 2 && !setting) {
      answer.asked = true;
      answer.failure = setting.message();
    } else if (source == 0) {
      answer = askOfficialInterface(folder, **official, after, options.hooks);
    } else if (source == 1) {
      answer = askResultsArchive(folder, **archive, after, options.hooks);
    } else if (!site) {
      answer.asked = true;
      answer.failure = site.message();
    } else {
      // Alone, the results site has nobody to be checked against: its draws
      // are shown as its pages are read, as they always were.
      std::function<void(const SourceDraw&)> onDraw;
      if (siteAlone && options.onDrawFound) {
        shownEarly = true;
        onDraw = [&options](const SourceDraw& draw) {
          options.onDrawFound(makeDrawRecord(draw.issueText(), draw.straightText()));
        };
      }
      answer = askResultsSite(folder, *site, after, options.currentYear, options.hooks, onDraw);
    }
    // A transfer cut off by the cancel is no failure of the source.
    if (cancelled() && !answer.failure.empty()) {
      answer.asked = false;
      answer.failure.clear();
      answer.draws.clear();
    }
  }
  deleteDownloadFile(folder);

  CrossCheckedDraws checked = crossCheckDraws(after, answers);
  // The sources may all skip the last draws of a year: the history keeps a
  // year's draws by position, so a year cut short is stopped at as an
  // import stops at it. A year merely shorter than usual is only stated:
  // the sources themselves have just agreed on where it ended.
  std::vector<uint32_t> newIssues;
  newIssues.reserve(checked.draws.size());
  for (const SourceDraw& draw : checked.draws) newIssues.push_back(draw.issue);
  const YearEndCheck yearEnds = yearEndGaps(history, newIssues);
  if (yearEnds.stopAt < checked.draws.size()) {
    const uint32_t firstCut = checked.draws[yearEnds.stopAt].issue;
    for (SourceAnswer& answer : answers)
      std::erase_if(answer.draws,
                    [firstCut](const SourceDraw& draw) { return draw.issue >= firstCut; });
    checked = crossCheckDraws(after, answers);
    checked.stop =
        yearEnds.missing.text + "，更新停在" + std::to_string(yearEnds.missing.lastIssue) + "期。";
  }
  std::vector<DrawRecord> rows;
  rows.reserve(checked.draws.size());
  for (const SourceDraw& draw : checked.draws) {
    rows.push_back(makeDrawRecord(draw.issueText(), draw.straightText()));
    if (options.onDrawFound && !shownEarly) options.onDrawFound(rows.back());
  }
  if (!rows.empty()) {
    const WriteResult written = appendDraws(folder.historyFile(), yearsOf(checked.draws));
    if (!written) return refuse(written.message());
    result.newRows = std::move(rows);
    result.outcome.cue = SoundCue::Found;
  }

  if (cancelled()) {
    result.cancelled = true;
    result.outcome.message = updateCancelledText(result.newRows.size());
    return result;
  }
  std::string report = crossCheckReport(checked, answers);
  for (const YearEndGap& doubtful : yearEnds.doubtful) {
    if (doubtful.lastIssue >= (checked.draws.empty() ? 0 : checked.draws.back().issue)) continue;
    report += (report.empty() ? "" : "\n") + doubtful.text +
              "（各来源都从下一年第一期接着开奖，已照此更新）。";
  }
  if (!checked.stop.empty() || (result.newRows.empty() && everySourceFailed(answers))) {
    result.outcome.refused = true;
    result.outcome.cue = SoundCue::Error;
    result.outcome.message = result.newRows.empty() && checked.stop.empty()
                                 ? "未能从任何来源读取开奖数据：\n" + report
                                 : report;
  } else if (result.newRows.empty()) {
    result.outcome.message =
        report.empty() ? std::string(kNoNewDataText) : std::string(kNoNewDataText) + "\n" + report;
  } else {
    result.outcome.message = report;
  }
  return result;
}

}  // namespace tolvane
