#include "history/draw_import.h"

#include <algorithm>
#include <map>
#include <system_error>

#include "files/folder_lock.h"
#include "files/ini_store.h"
#include "files/output_target.h"
#include "files/text_file.h"
#include "files/utf8_text.h"
#include "history/history_file.h"
#include "history/html_draw_rows.h"
#include "history/table_text.h"
#include "history/workbook_table.h"

namespace tolvane {
namespace {

uint32_t yearOf(uint32_t issue) { return issue / 1000; }

// The issue that may follow `latest` in the history file, which keeps draws
// by position: the next one of the year, or the first of the next year.
bool follows(uint32_t latest, uint32_t issue) {
  return issue == latest + 1 || issue == (yearOf(latest) + 1) * 1000 + 1;
}

std::string where(const ImportedDraw& draw) {
  return "第" + std::to_string(draw.line) + "行 " + draw.issueText() + "期";
}

std::string megabytes(uintmax_t bytes) { return std::to_string((bytes + (1 << 20) - 1) >> 20); }

std::string tooLargeText(uintmax_t bytes) {
  return "文件太大（" + megabytes(bytes) + " MB），超过导入的上限 " + megabytes(kMaxImportBytes) +
         " MB，不像开奖数据文件，未导入。";
}

DrawImportPreparation planAgainstHistoryFile(const ProgramFolder& folder, DrawTable table) {
  DrawImportPreparation preparation;
  if (!table.failure.empty()) {
    preparation.outcome = Outcome::refusal(std::move(table.failure));
    return preparation;
  }
  const HistoryFileRead history = readHistoryFile(folder.historyFile());
  if (!history.ok()) {
    // A damaged file says so itself; only a failed read needs saying what failed.
    preparation.outcome =
        Outcome::refusal(history.damaged ? history.failure + "未导入。"
                                         : "无法读取历史数据文件，未导入：" + history.failure);
    return preparation;
  }
  if (!history.history.empty() && !parseIssueCell(history.history.latest().issue)) {
    preparation.outcome = Outcome::refusal("历史数据文件已损坏：最后一期的期号“" +
                                           escapeControlCharacters(history.history.latest().issue) +
                                           "”不是期号，未导入。");
    return preparation;
  }
  preparation.plan = planDrawImport(history.history, std::move(table));
  return preparation;
}

}  // namespace

DrawTable parseDrawImport(std::string_view text, const TaskControl& control) {
  DrawTableReader reader;
  const auto sink = [&reader](const std::vector<std::string>& cells, size_t line) {
    reader.addRow(cells, line);
  };
  const std::string failure =
      looksLikeHtmlTable(text)
          ? readHtmlDrawRows(text, sink, control)
          : readDelimitedRows(text, guessTableDelimiter(text), sink, [&control](int percent) {
              control.report(percent, 100);
              return !control.isCancelled();
            });
  DrawTable table = reader.finish();
  table.failure = failure;
  return table;
}

std::string decodeDrawImportBytes(std::string_view bytes) { return decodeTableBytes(bytes); }

std::string PlannedDraw::issueText() const { return std::to_string(issue); }

DrawRecord PlannedDraw::record() const { return makeDrawRecord(issueText(), straightText()); }

DrawImportPlan planDrawImport(const DrawHistory& history, DrawTable table) {
  DrawImportPlan plan;
  plan.columns = std::move(table.columns);
  plan.unreadable = table.unreadable;
  plan.unreadableReasons = std::move(table.unreadableLines);

  std::map<uint32_t, std::string_view> known;
  for (const DrawRecord& draw : history.draws())
    if (const auto issue = parseIssueCell(draw.issue)) known.emplace(*issue, draw.straight);
  uint32_t latest = 0;
  if (!history.empty()) {
    plan.latestIssue = history.latest().issue;
    latest = parseIssueCell(plan.latestIssue).value_or(0);
  }

  std::vector<ImportedDraw>& draws = table.draws;
  std::stable_sort(draws.begin(), draws.end(),
                   [](const ImportedDraw& a, const ImportedDraw& b) { return a.issue < b.issue; });

  std::map<uint32_t, size_t> conflictsPerYear;
  std::map<uint32_t, std::vector<std::string>> conflictTexts;  // the first few of each year
  // The reason is worded only when it may be shown: a renumbered year can
  // conflict on every row of a large file.
  const auto conflict = [&](const ImportedDraw& draw, const auto& reason, size_t rows) {
    plan.conflicts += rows;
    conflictsPerYear[yearOf(draw.issue)] += rows;
    std::vector<std::string>& texts = conflictTexts[yearOf(draw.issue)];
    if (texts.size() < kImportReasonsShown) texts.push_back(reason());
  };
  // Every new draw might be added; the room is given back below when most
  // were not.
  plan.toAdd.reserve(draws.size());

  uint32_t previous = latest;
  bool stopped = false;
  for (size_t first = 0; first < draws.size();) {
    size_t end = first + 1;
    bool contradicts = false;
    while (end < draws.size() && draws[end].issue == draws[first].issue) {
      contradicts = contradicts || draws[end].straight != draws[first].straight;
      ++end;
    }
    const ImportedDraw& draw = draws[first];
    const size_t rows = end - first;
    first = end;
    if (contradicts) {
      // Neither number can be trusted; a new issue is then missing, a gap.
      const ImportedDraw& other = draws[end - 1];
      conflict(
          draw,
          [&] {
            return draw.issueText() + "期在文件中有不同的号码（第" + std::to_string(draw.line) +
                   "行" + draw.straightText() + "，第" + std::to_string(other.line) + "行" +
                   other.straightText() + "），都未导入";
          },
          rows);
      if (draw.issue > latest && !stopped) {
        stopped = true;
        plan.gap = draw.issueText() + "期在文件中有两个不同的号码，视同缺期：导入停在" +
                   (previous ? std::to_string(previous) + "期" : std::string("第一期之前"));
      }
      continue;
    }
    if (latest != 0 && draw.issue <= latest) {
      const auto found = known.find(draw.issue);
      if (found == known.end()) {
        conflict(
            draw, [&] { return where(draw) + "不在历史数据中（历史数据没有这一期）"; }, rows);
      } else if (found->second == std::string_view(draw.straight.data(), draw.straight.size())) {
        plan.known += rows;
      } else {
        conflict(
            draw,
            [&] {
              return where(draw) + "的号码" + draw.straightText() + "与已有的" +
                     std::string(found->second) + "不同";
            },
            rows);
      }
      continue;
    }
    if (stopped) {
      plan.afterGap += rows;
      continue;
    }
    const bool next = previous == 0 ? draw.issue % 1000 == 1 : follows(previous, draw.issue);
    if (!next) {
      stopped = true;
      plan.afterGap += rows;
      plan.gap =
          (previous ? std::to_string(previous) + "期之后缺期" : std::string("缺少一年的第一期")) +
          "（文件中下一期是" + draw.issueText() + "期）：导入停在" +
          (previous ? std::to_string(previous) + "期" : std::string("第一期之前"));
      continue;
    }
    plan.toAdd.push_back(PlannedDraw{draw.issue, draw.straight});
    plan.known += rows - 1;  // the same draw repeated
    previous = draw.issue;
  }
  if (plan.toAdd.capacity() > 2 * plan.toAdd.size()) plan.toAdd.shrink_to_fit();
  if (!plan.gap.empty()) plan.gap += "，此后的 " + std::to_string(plan.afterGap) + " 期未导入。";

  for (const auto& [year, count] : conflictsPerYear) {
    if (count < kRenumberedYearConflicts) continue;
    plan.renumberedYears.push_back("文件中" + std::to_string(year) + "年有 " +
                                   std::to_string(count) +
                                   " 期与历史数据不同：这个文件对该年的期号编排与历史数据不同，"
                                   "这些期未导入。");
    plan.conflictsListed += count;
  }
  for (const auto& [year, texts] : conflictTexts) {
    if (conflictsPerYear[year] >= kRenumberedYearConflicts) continue;
    for (const std::string& reason : texts) {
      if (plan.conflictReasons.size() == kImportReasonsShown) break;
      plan.conflictReasons.push_back(reason);
      ++plan.conflictsListed;
    }
  }
  return plan;
}

DrawImportPreparation prepareDrawImportText(const ProgramFolder& folder, std::string_view text,
                                            const TaskControl& control) {
  if (text.size() > kMaxImportBytes) {
    DrawImportPreparation preparation;
    preparation.outcome = Outcome::refusal(tooLargeText(text.size()));
    return preparation;
  }
  DrawTable table = parseDrawImport(text, control);
  if (control.isCancelled()) {
    DrawImportPreparation preparation;
    preparation.cancelled = true;
    return preparation;
  }
  return planAgainstHistoryFile(folder, std::move(table));
}

DrawImportPreparation prepareDrawImport(const ProgramFolder& folder,
                                        const std::filesystem::path& file,
                                        const TaskControl& control) {
  DrawImportPreparation preparation;
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(file, error);
  if (!error && size > kMaxImportBytes) {
    preparation.outcome = Outcome::refusal(tooLargeText(size));
    return preparation;
  }
  // Each stage's input is let go before the next one: the bytes once
  // decoded, the text once read into draws.
  DrawTable table;
  {
    ReadResult bytes = readFileBytesChecked(file);
    if (!bytes || bytes.missing()) {
      preparation.outcome =
          Outcome::refusal("无法读取文件 " + escapeControlCharacters(validUtf8(file.string())) +
                           (bytes.missing() ? "：文件不存在。" : "：" + bytes.message()));
      return preparation;
    }
    if (bytes.text().size() > kMaxImportBytes) {
      preparation.outcome = Outcome::refusal(tooLargeText(bytes.text().size()));
      return preparation;
    }
    if (isWorkbook(bytes.text())) {
      // The sheet's rows go straight into the reader, never held as a table
      // of cell texts.
      DrawTableReader reader;
      const std::string failure = readWorkbookRows(
          bytes.text(), file,
          [&reader](const auto& cells, size_t line) { reader.addRow(cells, line); }, control);
      if (!failure.empty()) {
        preparation.outcome = Outcome::refusal(failure);
        return preparation;
      }
      table = reader.finish();
    } else {
      // Decoded in place where the bytes are UTF-8 already: one copy of the
      // text at a time.
      const std::string text = decodeOwnedTableBytes(std::move(bytes).text());
      table = parseDrawImport(text, control);
    }
  }
  if (control.isCancelled()) {
    preparation.cancelled = true;
    return preparation;
  }
  return planAgainstHistoryFile(folder, std::move(table));
}

std::string drawImportReport(const DrawImportPlan& plan) {
  std::string text = "新增 " + std::to_string(plan.toAdd.size()) + " 期，已有 " +
                     std::to_string(plan.known) + " 期，冲突 " + std::to_string(plan.conflicts) +
                     " 期，无法识别 " + std::to_string(plan.unreadable) + " 行";
  if (plan.afterGap > 0) text += "，缺期后未导入 " + std::to_string(plan.afterGap) + " 期";
  text += "。";
  if (!plan.columns.empty()) text += "\n" + plan.columns + "。";
  if (!plan.gap.empty()) text += "\n" + plan.gap;
  for (const std::string& sentence : plan.renumberedYears) text += "\n" + sentence;
  for (const std::string& reason : plan.conflictReasons) text += "\n" + reason;
  if (plan.conflicts > plan.conflictsListed) text += "\n……（其余冲突略）";
  for (const std::string& reason : plan.unreadableReasons) text += "\n" + reason;
  if (plan.unreadable > plan.unreadableReasons.size()) text += "\n……（其余无法识别的行略）";
  return text;
}

DrawImportQuestion drawImportQuestion(const DrawImportPlan& plan, bool pasted) {
  DrawImportQuestion question;
  const std::string report = drawImportReport(plan);
  const std::string newCount = std::to_string(plan.toAdd.size());
  constexpr std::string_view kSkippedNote = "冲突、缺期和无法识别的行不会导入。";
  if (plan.toAdd.empty()) {
    question.nothingNew = true;
    question.cue = plan.needsConsent() ? SoundCue::Error : SoundCue::Ok;
    question.text = "没有可导入的新开奖数据。\n" + report;
    return question;
  }
  if (pasted) {
    question.text = report + "\n\n";
    if (plan.needsConsent()) question.text += kSkippedNote;
    question.text += "导入表中的 " + newCount + " 期吗？";
    question.columns = {"期号", "开奖号码", "处理"};
    for (size_t i = 0; i < plan.toAdd.size() && i < kImportPreviewRows; ++i)
      question.rows.push_back({plan.toAdd[i].issueText(), plan.toAdd[i].straightText(), "新增"});
  } else if (plan.needsConsent()) {
    question.text =
        report + "\n\n" + std::string(kSkippedNote) + "将新增 " + newCount + " 期。仍然导入吗？";
  }
  return question;
}

std::string drawsImportedText(size_t count) {
  return "已导入 " + std::to_string(count) + " 期开奖数据。";
}

std::string drawsExportedText(size_t count, std::string_view to) {
  if (to.empty()) return "已导出 " + std::to_string(count) + " 期开奖数据。";
  return "已导出 " + std::to_string(count) + " 期开奖数据到 " + std::string(to) + "。";
}

DrawImportResult applyDrawImport(const ProgramFolder& folder, const DrawImportPlan& plan) {
  DrawImportResult result;
  const auto refuse = [&result](std::string message) {
    result.outcome = Outcome::refusal(std::move(message));
    return result;
  };
  if (plan.toAdd.empty()) {
    result.outcome.message = drawsImportedText(0) + "\n" + drawImportReport(plan);
    return result;
  }
  const auto lock = FolderLock::tryLock(folder);
  if (!lock) return refuse(lock.message());
  const ReadResult file = readTextFile(folder.historyFile());
  if (!file) return refuse("无法读取历史数据文件，未导入：" + file.message());
  const DrawHistory history = parseHistorySection(iniSectionInText(file.text(), kHistorySection));
  const std::string latest = history.empty() ? std::string() : history.latest().issue;
  if (latest != plan.latestIssue) return refuse("历史数据在此期间已有变化，未导入，请重新导入。");
  // Every year's line in one text, written once: a kill leaves the old file
  // or the whole import, never a part of it.
  std::string text = file.text();
  for (size_t from = 0; from < plan.toAdd.size();) {
    const uint32_t year = yearOf(plan.toAdd[from].issue);
    const std::string key = std::to_string(year);
    std::string line = iniValueInText(text, kHistorySection, key);
    size_t to = from;
    for (; to < plan.toAdd.size() && yearOf(plan.toAdd[to].issue) == year; ++to)
      line.append(plan.toAdd[to].straight.begin(), plan.toAdd[to].straight.end());
    text = iniTextWithValue(text, kHistorySection, key, line);
    from = to;
  }
  const WriteResult written = writeTextFileAtomically(folder.historyFile(), text);
  if (!written) return refuse("无法写入历史数据文件：" + written.message());
  result.added = plan.toAdd;
  result.outcome = Outcome::done(SoundCue::Found);
  result.outcome.message = drawsImportedText(result.added.size()) + "\n" + drawImportReport(plan);
  return result;
}

std::string drawExportCsv(const DrawHistory& history) {
  std::string text = "\xEF\xBB\xBF期号,开奖号码\r\n";
  text.reserve(text.size() + history.count() * 13);
  for (const DrawRecord& draw : history.draws()) {
    text += draw.issue;
    text.push_back(',');
    text += draw.straight;
    text += kCrLf;
  }
  return text;
}

Result<size_t> exportDraws(const ProgramFolder& folder, const std::filesystem::path& to) {
  const HistoryFileRead history = readHistoryFile(folder.historyFile());
  if (!history.ok()) {
    return Result<size_t>::refused(history.damaged
                                       ? history.failure + "未导出。"
                                       : "无法读取历史数据文件，未导出：" + history.failure);
  }
  const WriteResult written = writeOutputFile(folder, to, [&history](const auto& file) {
    return writeFileBytesAtomically(file, drawExportCsv(history.history));
  });
  if (!written) return Result<size_t>::refused(written.message());
  return history.history.count();
}

}  // namespace tolvane
