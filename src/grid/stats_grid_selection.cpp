/*
 * Marks, unmarks and removes statistics rows, with the text in column 0 as the record of
 * selection: a non-empty text counts as selected. Quick select takes two steps, a question that
 * offers the stored rank and an answer that is applied to the grid and stored again.
 */
#include "grid/stats_grid_selection.h"

#include <cmath>

#include "files/number_text.h"
#include "files/program_settings.h"

namespace tolvane {
namespace {}  // namespace

bool isRowSelected(const StatsGridRow& row) { return !row.cells[0].empty(); }

void selectAllRows(StatsGrid& grid) {
  for (auto& row : grid.rows()) row.cells[0] = kSelectedMark;
}

void invertRowSelection(StatsGrid& grid) {
  for (auto& row : grid.rows()) {
    row.cells[0] = isRowSelected(row) ? std::string() : std::string(kSelectedMark);
  }
}

QuickSelectQuestion quickSelectQuestion(const Settings& settings) {
  return {"你想快速选定当前排名多少的组合？", "请输入名次",
          wholeSettingText(readWholeSetting(settings, settings::kQuickSelect).value)};
}

QuickSelectOutcome applyQuickSelect(StatsGrid& grid, const std::optional<std::string>& answer,
                                    Settings& settings) {
  QuickSelectOutcome result;
  if (!answer) return result;
  // Rounded before the checks: 2.6 becomes rank 3, while 0.4 becomes 0 and changes nothing.
  const double value = std::round(leadingNumber(*answer));
  if (value == 0) return result;
  // Tested as a double, because casting a value too large for the integer type would be undefined.
  if (value < 0 || value > static_cast<double>(grid.rowCount())) {
    // From 1e15 up the answer is quoted as typed, which keeps the cast within 64 bits.
    const std::string shown =
        std::abs(value) < 1e15 ? wholeNumberText(static_cast<std::int64_t>(value)) : *answer;
    result.outcome = Outcome::refusal("对不起，指定" + shown + "错误，请重新输入！");
    result.askAgain = true;
    return result;
  }
  const auto k = static_cast<long long>(value);
  result.rank = k;
  const WriteResult stored = settings.set(settings::kQuickSelect, wholeSettingText(k));
  for (size_t i = 0; i < grid.rowCount(); ++i) {
    grid.row(i).cells[0] = static_cast<long long>(i) < k ? std::string(kSelectedMark) : "";
  }
  result.changed = true;
  result.outcome = Outcome::done(SoundCue::Ok);
  // The marks are set either way; a rank that could not be remembered is
  // only worth a note.
  if (!stored) result.outcome.notes.push_back(stored.message());
  return result;
}

Outcome clearUnselectedRows(StatsGrid& grid) {
  auto& rows = grid.rows();
  // i moves on only past a kept row; after an erase the next row has slid into place i.
  for (size_t i = 0; i < rows.size();) {
    if (isRowSelected(rows[i])) {
      ++i;
      continue;
    }
    if (rows.size() == 1) {
      rows[0].cells = StatsRowCells{};
      break;
    }
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i));
  }
  Outcome outcome = Outcome::done(SoundCue::Cleared);
  // A last row that was emptied has no text in column 1 and is counted as 0, not 1.
  const bool shown = !rows.empty() && !rows[0].cells[1].empty();
  outcome.statusText =
      "▲当前显示项目：★全部形态 共" + std::to_string(shown ? rows.size() : 0) + "条";
  return outcome;
}

}  // namespace tolvane
