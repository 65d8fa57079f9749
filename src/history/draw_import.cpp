/*
 * Brings draws from a file or pasted text into the history and writes the history out as CSV. An
 * import has two phases: the prepare functions read a table and planDrawImport sorts its draws
 * into additions, repeats, conflicts and draws after a gap, without writing; applyDrawImport then
 * takes the folder lock, reads the history again and appends the additions. The plan's latestIssue
 * ties the phases together: if the history's last issue has changed since, the plan is refused.
 */
#include "history/draw_import.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <system_error>

#include "files/folder_lock.h"
#include "files/ini_store.h"
#include "files/output_target.h"
#include "files/text_file.h"
#include "files/utf8_text.h"
#include "history/draw_cells.h"
#include "history/history_file.h"
#include "history/html_draw_rows.h"
#include "history/table_text.h"
#include "history/workbook_table.h"
#include "history/year_end_gap.h"
#include "platform/utf8_path.h"

namespace tolvane {
namespace {

uint32_t yearOf(uint32_t issue) { return issue / 1000; }

// The issue that may follow `latest` in the history file, which keeps draws
// by position: the next one of the year, or the first of the next year.
bool follows(uint32_t latest, uint32_t issue) {
  // After 2026112 these are 2026113 and 2027001. The year change is accepted from any issue here;
  // whether the old year was complete is asked separately through yearEndGap.
  return issue == latest + 1 || issue == (yearOf(latest) + 1) * 1000 + 1;
}

std::string where(const ImportedDraw& draw) {
  return "第" + std::to_string(draw.line) + "行 " + draw.issueText() + "期";
}

// Rounded up to whole units of 1048576 bytes, so 1048577 bytes show as 2.
std::string megabytes(uintmax_t bytes) { return std::to_string((bytes + (1 << 20) - 1) >> 20); }

std::string tooLargeText(uintmax_t bytes) {
  return "文件太大（" + megabytes(bytes) + " MB），超过导入的上限 " + megabytes(kMaxImportBytes) +
         " MB，不像开奖数据文件，未导入。";
}

// The history an import is planned against, or why there is none to use.
struct HistoryForImport {
  DrawHistory history;
  // Empty when the history can be used. Otherwise the history beside it is empty too and must not
  // be planned against.
  std::string refusal;
};

HistoryForImport historyForImport(const ProgramFolder& folder) {
  HistoryFileRead read = readHistoryFile(folder.historyFile());
  if (!read.ok()) {
    // A damaged file says so itself; only a failed read needs saying what failed.
    return {
        {},
        read.damaged ? read.failure + "未导入。" : "无法读取历史数据文件，未导入：" + read.failure};
  }
  // Planning measures gaps from the last issue, so one that cannot be read stops the import here.
  // An empty history passes.
  if (!read.history.empty() && !parseIssueCell(read.history.latest().issue)) {
    return {{},
            "历史数据文件已损坏：最后一期的期号“" +
                escapeControlCharacters(read.history.latest().issue) + "”不是期号，未导入。"};
  }
  return {std::move(read.history), {}};
}

// A table that failed to read is refused before planning, which leaves the plan at its defaults. A
// plan that refuses is still returned beside the outcome, and its shifted years and conflict
// reasons are added to the message.
DrawImportPreparation planned(const DrawHistory& history, DrawTable table, bool pasted) {
  DrawImportPreparation preparation;
  if (!table.failure.empty()) {
    preparation.outcome = Outcome::refusal(std::move(table.failure));
    return preparation;
  }
  preparation.plan = planDrawImport(history, std::move(table));
  const DrawImportPlan& plan = preparation.plan;
  if (plan.noDraws) {
    preparation.outcome = Outcome::refusal(noDrawsText(plan, pasted));
  } else if (!plan.refusal.empty()) {
    std::string text = plan.refusal;
    for (const std::string& sentence : plan.shiftedYears) text += "\n" + sentence;
    for (const std::string& reason : plan.conflictReasons) text += "\n" + reason;
    preparation.outcome = Outcome::refusal(std::move(text));
  }
  return preparation;
}

// One conflict: an issue the file gives another number than the history,
// one the history skips, or one the file gives two numbers.
struct Conflict {
  uint32_t issue = 0;
  // Rows of the file behind this conflict, more than one when the issue is repeated.
  uint32_t rows = 0;
  std::array<char, 3> straight{};
  bool otherNumber = false;  // a known issue with another number
  bool listed = false;       // among the reasons shown
};

// The conflicting numbers of one year that are the history's draws `shift`
// issues later (earlier when negative), when nearly all are.
struct Shift {
  // Added to the file's issue, it gives the history's issue that has the same number.
  int shift = 0;
  // Stays 0 when no shift qualified, which is how the caller tells.
  size_t matched = 0;
  uint32_t example = 0;
};

// Tries the shifts from -kLargestShift to kLargestShift and keeps the one with the most matches
// among those that qualify.
Shift shiftOf(const std::vector<const Conflict*>& conflicts, const KnownDraws& known) {
  Shift best;
  for (int shift = -static_cast<int>(kLargestShift); shift <= static_cast<int>(kLargestShift);
       ++shift) {
    if (shift == 0) continue;
    size_t matched = 0;
    size_t compared = 0;
    uint32_t example = 0;
    for (const Conflict* conflict : conflicts) {
      const auto* number =
          known.find(static_cast<uint32_t>(static_cast<int>(conflict->issue) + shift));
      // An issue shifted onto one the history lacks, such as 2026001 by -1 to 2026000, counts
      // neither for nor against the shift.
      if (!number) continue;
      ++compared;
      if (*number == conflict->straight) {
        if (matched++ == 0) example = conflict->issue;
      }
    }
    // Three numbers in a row by chance are one in a billion; nine in ten
    // leaves room for a draw the file also has wrong.
    constexpr size_t kFewestMatched = 3;
    // The ratio is tested in whole numbers: 9 of 10 passes (90 against 90), 8 of 9 does not (80
    // against 81). On equal matches the shift tried first stays, the lower one.
    if (matched >= kFewestMatched && matched * 10 >= compared * 9 && matched > best.matched)
      best = {shift, matched, example};
  }
  return best;
}

}  // namespace

// Both kinds of text feed one reader through the same sink. The table is finished even after a
// failure, so the failure text has to be looked at before the draws are used.
DrawTable parseDrawImport(std::string_view text, const TaskControl& control,
                          const KnownDraws* known) {
  DrawTableReader reader(known);
  const auto sink = [&reader](const std::vector<std::string>& cells, size_t line) {
    reader.addRow(cells, line);
  };
  const std::string failure =
      looksLikeHtmlTable(text) ? readHtmlDrawRows(text, sink, control)
                               : readDelimitedRows(text, guessTableDelimiter(text), sink, control);
  DrawTable table = reader.finish();
  table.failure = failure;
  return table;
}

// Makes one pass over the draws in issue order, taking rows with the same issue together. previous
// is the issue the history would end with and moves only when a draw is added; stopped is set at
// the first gap and never cleared, so later new issues are only counted or reported as conflicts.
// A refusal from the table does not end the work, because its message also shows the conflicts
// found here.
DrawImportPlan planDrawImport(const DrawHistory& history, DrawTable table) {
  DrawImportPlan plan;
  plan.columns = std::move(table.columns);
  plan.unreadable = table.unreadable;
  plan.unreadableReasons = std::move(table.unreadableLines);
  plan.refusal = std::move(table.refusal);
  if (table.draws.empty()) {
    plan.noDraws = true;
    if (table.rows == 0) {
      plan.seen = "内容是空的。";
    } else {
      plan.seen = "共 " + std::to_string(table.rows) +
                  " 行，没有一行有七位的期号（如2026001）和三位的开奖号码。前几行是：";
      for (size_t i = 0; i < table.firstRows.size(); ++i)
        plan.seen += (i ? "、" : "") + ("“" + table.firstRows[i] + "”");
      plan.seen += "。";
    }
  }

  const KnownDraws known(history);
  uint32_t latest = 0;
  if (!history.empty()) {
    plan.latestIssue = history.latest().issue;
    // 0 stands for no latest issue; parseIssueCell never yields it, as its lowest result is
    // 1000001.
    latest = parseIssueCell(plan.latestIssue).value_or(0);
  }

  std::vector<ImportedDraw>& draws = table.draws;
  // Stable, so rows with the same issue keep their order from the table and the first one stands
  // for the group.
  std::stable_sort(draws.begin(), draws.end(),
                   [](const ImportedDraw& a, const ImportedDraw& b) { return a.issue < b.issue; });

  std::vector<Conflict> conflicts;
  // The reason is worded only when it may be shown: a renumbered year can
  // conflict on every row of a large file.
  const auto conflict = [&](const ImportedDraw& draw, const auto& reason, size_t rows,
                            bool otherNumber) {
    // Counted in rows of the file, not in issues: an issue on three rows adds 3. conflictsListed
    // counts the same way.
    plan.conflicts += rows;
    Conflict entry{draw.issue, static_cast<uint32_t>(rows), draw.straight, otherNumber, false};
    if (plan.conflictReasons.size() < kImportReasonsShown) {
      plan.conflictReasons.push_back(reason());
      entry.listed = true;
      plan.conflictsListed += rows;
    }
    // Recorded even when no reason was worded, since the search for a shift needs the unlisted
    // ones too.
    conflicts.push_back(entry);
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
    // Moved on before the branches, so that each continue below goes to the next issue.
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
          rows, false);
      // Only a new issue can leave a gap; one up to latest lies in the range the history already
      // covers. The rows were counted as conflicts, so they are not added to afterGap.
      if (draw.issue > latest && !stopped) {
        stopped = true;
        plan.gap = draw.issueText() + "期在文件中有两个不同的号码，视同缺期：导入停在" +
                   (previous ? std::to_string(previous) + "期" : std::string("第一期之前"));
      }
      continue;
    }
    // With an empty history latest is 0 and every issue is treated as new.
    if (latest != 0 && draw.issue <= latest) {
      const std::array<char, 3>* found = known.find(draw.issue);
      // The history ends later but skips this issue. Additions go to its end only, so the draw
      // cannot be put in.
      if (!found) {
        conflict(
            draw, [&] { return where(draw) + "不在历史数据中（历史数据没有这一期）"; }, rows,
            false);
      } else if (*found == draw.straight) {
        plan.known += rows;
      } else {
        conflict(
            draw,
            [&] {
              return where(draw) + "的号码" + draw.straightText() + "与已有的" +
                     std::string(found->begin(), found->end()) + "不同";
            },
            rows, true);
      }
      continue;
    }
    if (stopped) {
      plan.afterGap += rows;
      continue;
    }
    // An empty history has to start with the first issue of a year, such as 2026001; otherwise the
    // issue must follow the last one accepted.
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
    if (previous != 0 && yearOf(draw.issue) != yearOf(previous)) {
      const YearEndGap yearEnd = yearEndGap(history, previous);
      // Missing stops the import like any other gap, while Doubtful lets the draw in and leaves a
      // remark in the plan.
      if (yearEnd.verdict == YearEnd::Missing) {
        stopped = true;
        plan.afterGap += rows;
        plan.gap = yearEnd.text + "：导入停在" + std::to_string(previous) + "期";
        continue;
      }
      if (yearEnd.verdict == YearEnd::Doubtful) plan.yearEndDoubts.push_back(yearEnd.text + "。");
    }
    // Keeps only the PackedDraw part of the draw. Of three equal rows one is added here and two
    // count as known.
    plan.toAdd.push_back(static_cast<const PackedDraw&>(draw));
    plan.known += rows - 1;  // the same draw repeated
    previous = draw.issue;
  }
  // Given back only when more than half the room is unused, because shrinking may copy the list:
  // 100 added out of 10000 reserved shrinks, 6000 does not.
  if (plan.toAdd.capacity() > 2 * plan.toAdd.size()) plan.toAdd.shrink_to_fit();
  // Added after the loop, when afterGap has its final value.
  if (!plan.gap.empty()) plan.gap += "，此后的 " + std::to_string(plan.afterGap) + " 期未导入。";

  // A year whose other numbers are the history's a few issues away is
  // numbered otherwise by the file; said once, with the shift.
  std::map<uint32_t, std::vector<const Conflict*>> otherNumbers;
  // The pointers are taken only now that conflicts has stopped growing; a later push_back could
  // leave them dangling.
  for (const Conflict& entry : conflicts)
    if (entry.otherNumber) otherNumbers[yearOf(entry.issue)].push_back(&entry);
  for (const auto& [year, entries] : otherNumbers) {
    const Shift shift = shiftOf(entries, known);
    if (shift.matched == 0) continue;
    const uint32_t example = shift.example;
    // With a shift of -3, the file's 2026050 is the history's 2026047.
    const uint32_t there = static_cast<uint32_t>(static_cast<int>(example) + shift.shift);
    plan.shiftedYears.push_back("文件中" + std::to_string(year) + "年有 " +
                                std::to_string(shift.matched) + " 期的号码是历史数据" +
                                (shift.shift > 0 ? "后" : "前") + " " +
                                std::to_string(std::abs(shift.shift)) + " 期的号码（如文件的" +
                                std::to_string(example) + "期是历史数据的" + std::to_string(there) +
                                "期）：这个文件对该年的期号编排与历史数据错开了 " +
                                std::to_string(std::abs(shift.shift)) + " 期，这些期未导入。");
    for (const Conflict* entry : entries) {
      // The sentence above speaks for the year's conflicts, so those without a reason of their own
      // now count as listed. The others were counted when their reason was worded.
      if (entry->listed) continue;
      plan.conflictsListed += entry->rows;
    }
  }
  return plan;
}

// Works on a history the caller holds and reads no file. The size limit and cancellation are
// handled in the prepare functions.
DrawImportPlan planDrawImportText(const DrawHistory& history, std::string_view text) {
  const KnownDraws known(history);
  return planDrawImport(history, parseDrawImport(text, {}, &known));
}

DrawImportPreparation prepareDrawImportText(const ProgramFolder& folder, std::string_view text,
                                            const TaskControl& control) {
  DrawImportPreparation preparation;
  if (text.size() > kMaxImportBytes) {
    preparation.outcome = Outcome::refusal(tooLargeText(text.size()));
    return preparation;
  }
  const HistoryForImport history = historyForImport(folder);
  if (!history.refusal.empty()) {
    preparation.outcome = Outcome::refusal(history.refusal);
    return preparation;
  }
  const KnownDraws known(history.history);
  DrawTable table = parseDrawImport(text, control, &known);
  // Asked before planning, so that a table that may be only partly read does not become a plan.
  if (control.isCancelled()) {
    preparation.cancelled = true;
    return preparation;
  }
  return planned(history.history, std::move(table), true);
}

DrawImportPreparation prepareDrawImport(const ProgramFolder& folder,
                                        const std::filesystem::path& file,
                                        const TaskControl& control) {
  DrawImportPreparation preparation;
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(file, error);
  // A size that cannot be found out is no refusal yet; reading the file below reports what is
  // wrong.
  if (!error && size > kMaxImportBytes) {
    preparation.outcome = Outcome::refusal(tooLargeText(size));
    return preparation;
  }
  // The known draws decide which columns are read.
  const HistoryForImport history = historyForImport(folder);
  if (!history.refusal.empty()) {
    preparation.outcome = Outcome::refusal(history.refusal);
    return preparation;
  }
  const KnownDraws known(history.history);
  // Each stage's input is let go before the next one: the bytes once
  // decoded, the text once read into draws.
  DrawTable table;
  {
    ReadResult bytes = readFileBytesChecked(file);
    if (!bytes || bytes.missing()) {
      preparation.outcome = Outcome::refusal(
          "无法读取文件 " + escapeControlCharacters(validUtf8(platform::utf8Text(file))) +
          (bytes.missing() ? "：文件不存在。" : "：" + bytes.message()));
      return preparation;
    }
    // Checked again on the bytes in hand, as the size may have been unavailable before or the file
    // may have grown since.
    if (bytes.text().size() > kMaxImportBytes) {
      preparation.outcome = Outcome::refusal(tooLargeText(bytes.text().size()));
      return preparation;
    }
    // The content decides which way the file is read, not its name.
    if (isWorkbook(bytes.text())) {
      // The sheet's rows go straight into the reader, never held as a table
      // of cell texts.
      DrawTableReader reader(&known);
      const std::string failure = readWorkbookRows(
          bytes.text(), file,
          [&reader](const auto& cells, size_t line) { reader.addRow(cells, line); }, control);
      // A workbook's failure is returned at once; a text's failure travels in the table and
      // becomes a refusal in planned.
      if (!failure.empty()) {
        preparation.outcome = Outcome::refusal(failure);
        return preparation;
      }
      table = reader.finish();
    } else {
      // Decoded in place where the bytes are UTF-8 already: one copy of the
      // text at a time.
      const std::string text = decodeOwnedTableBytes(std::move(bytes).text());
      table = parseDrawImport(text, control, &known);
    }
  }
  // Comes before planned, so a cancelled text read is reported as cancelled even when the table
  // carries a failure.
  if (control.isCancelled()) {
    preparation.cancelled = true;
    return preparation;
  }
  return planned(history.history, std::move(table), false);
}

DrawImportResult applyDrawImport(const ProgramFolder& folder, const DrawImportPlan& plan) {
  DrawImportResult result;
  // Returns a copy of the result with the refusal set. added is filled only after the write, so it
  // is empty in a refused result.
  const auto refuse = [&result](std::string message) {
    result.outcome = Outcome::refusal(std::move(message));
    return result;
  };
  if (plan.noDraws) return refuse(noDrawsText(plan, false));
  if (!plan.refusal.empty()) return refuse(plan.refusal);
  // Nothing to add is not a refusal: the report is given without taking the lock or reading the
  // history.
  if (plan.toAdd.empty()) {
    result.outcome.message = drawsImportedText(0) + "\n" + drawImportReport(plan);
    return result;
  }
  // Stays in scope to the end, so the comparison with the plan and the append happen under one
  // lock.
  const auto lock = FolderLock::tryLock(folder);
  if (!lock) return refuse(lock.message());
  // Read again because the plan was made earlier, without the lock.
  const HistoryFileRead history = readHistoryFile(folder.historyFile());
  if (!history.ok()) return refuse("无法读取历史数据文件，未导入：" + history.failure);
  const std::string latest =
      history.history.empty() ? std::string() : history.history.latest().issue;
  // The additions were chosen to follow exactly this issue. Appended after another one, they would
  // land in the wrong positions and stand for other issues.
  if (latest != plan.latestIssue) return refuse("历史数据在此期间已有变化，未导入，请重新导入。");
  // Every year's draws in one write: a kill leaves the old file or the whole
  // import, never a part of it.
  std::vector<YearDraws> years;
  for (const PackedDraw& draw : plan.toAdd) {
    const std::string year = std::to_string(yearOf(draw.issue));
    // toAdd is in issue order, so a year's draws are adjacent and comparing with the last entry is
    // enough.
    if (years.empty() || years.back().year != year) years.push_back({year, {}});
    // Three characters a draw and no issue: 073 followed by 948 gives "073948". This is why toAdd
    // may not contain a gap.
    years.back().triplets.append(draw.straight.begin(), draw.straight.end());
  }
  const WriteResult written = appendDraws(folder.historyFile(), years);
  if (!written) return refuse(written.message());
  result.added = plan.toAdd;
  result.outcome = Outcome::done(SoundCue::Found);
  result.outcome.message = drawsImportedText(result.added.size()) + "\n" + drawImportReport(plan);
  return result;
}

std::string drawExportCsv(const DrawHistory& history) {
  // The three leading bytes are the UTF-8 byte-order mark, by which spreadsheet programs recognise
  // the encoding of the Chinese headings.
  std::string text = "\xEF\xBB\xBF期号,开奖号码\r\n";
  // 13 bytes a row: seven for the issue, one comma, three digits and two for the line end. Longer
  // rows would only cost a reallocation.
  text.reserve(text.size() + history.count() * 13);
  for (const DrawRecord& draw : history.draws()) {
    text += draw.issue;
    text.push_back(',');
    text += draw.straight;
    text += kCrLf;
  }
  return text;
}

// The history is read in full before the target is written, so a history that cannot be read
// leaves the target as it was.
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
  // An empty history is no refusal: the text is then the heading line alone and the count is 0.
  return history.history.count();
}

}  // namespace tolvane
