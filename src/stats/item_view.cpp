/*
 * Produces the grid rows for one list entry, either read back from the all-patterns file or
 * computed from the draw history. showItem() settles the refusals first, then picks the source by
 * name: readAllPatternsRows() for the whole run, computeItemRows() for a single item. Computing
 * gathers the hit positions of all the item's patterns at once and derives each row's figures from
 * its own slice. The status text is set only when a view is shown.
 */
#include "stats/item_view.h"

#include "files/number_text.h"
#include "files/text_file.h"
#include "stats/omission_legend.h"
#include "stats/statistics_engine.h"
#include "stats/statistics_run.h"

namespace tolvane {

std::vector<StatsRowCells> computeItemRows(const DrawHistory& history, int omissionCount,
                                           const CombinationItem& item,
                                           const RandomGroupings& groupings,
                                           const TaskControl& control) {
  detail::DrawIndex index(history);
  const std::int64_t draws = index.drawCount();
  const PatternList patterns = patternsOf(item, groupings);
  const auto matrix = detail::itemMatrixFor(patterns);
  const auto hits = detail::allHitPositions(index.seriesFor(item, *matrix), *matrix);
  std::vector<StatsRowCells> rows;
  rows.reserve(patterns->size());
  const int total = static_cast<int>(patterns->size());
  for (size_t j = 0; j < patterns->size(); ++j) {
    if (control.isCancelled()) break;
    const Pattern& pattern = (*patterns)[j];
    // Pattern j has the half-open slice from start[j] to start[j + 1] of one shared array; the
    // span only borrows it, so hits must outlive the loop.
    const std::span<const std::int32_t> positions(
        hits.positions.get() + hits.start[j],
        static_cast<size_t>(hits.start[j + 1] - hits.start[j]));
    const auto hitCount = static_cast<std::int64_t>(positions.size());
    // S sums the last T pieces of the legend; with fewer pieces than T it
    // sums them all, which is every miss, the first draw of a "●前比" item
    // included.
    std::int64_t omissionSum = 0;
    if (omissionCount > hitCount) {
      omissionSum = draws - hitCount;
    } else if (omissionCount >= 1) {
      // With 10 draws, hits at 2, 5 and 8 and T = 2, the second latest hit is 5: 10 - 5 - 2 = 3,
      // the misses at 6, 7 and 9. A negative T reaches neither branch and leaves the sum 0.
      omissionSum =
          draws - positions[static_cast<size_t>(hitCount - omissionCount)] - omissionCount;
    }
    StatsRowCells row;
    row[1] = item.name;
    row[2] = pattern.label;
    row[3] = wholeNumberText(omissionSum * pattern.weight);
    row[4] = wholeNumberText(pattern.required);
    row[5] = wholeNumberText(hitCount);
    // The misses since the latest hit: 10 draws with the last hit at 8 give 1, and no hit at all
    // gives every draw.
    row[6] = wholeNumberText(positions.empty() ? draws : draws - 1 - positions.back());
    row[7] = omissionLegend(positions, static_cast<int>(draws));
    rows.push_back(std::move(row));
    control.report(static_cast<int>(rows.size()), total);
  }
  return rows;
}

std::vector<StatsRowCells> readAllPatternsRows(const std::filesystem::path& file) {
  return parseAllPatternsText(readWholeFile(file));
}

std::vector<StatsRowCells> parseAllPatternsText(std::string_view text) {
  const auto pieces = splitCrLf(text);
  std::vector<StatsRowCells> rows;
  // Three lines, each ended by CR LF, split into four pieces, the last one empty; that is the
  // least that counts as rows.
  if (pieces.size() < 4) {
    rows.emplace_back();
    return rows;
  }
  rows.reserve(pieces.size() - 1);
  for (size_t i = 0; i + 1 < pieces.size(); ++i) {
    const auto fields = splitText(pieces[i], '|');
    StatsRowCells row;
    // A short line leaves its remaining columns empty, and fields beyond the last column are
    // dropped.
    for (size_t c = 0; c < row.size() && c < fields.size(); ++c) row[c] = fields[c];
    rows.push_back(std::move(row));
  }
  return rows;
}

ItemViewResult showItem(const ProgramFolder& folder, const DrawHistory& history, int omissionCount,
                        const RandomGroupings& groupings, std::string_view name,
                        std::span<const StatsRowCells> currentRows, const TaskControl& control) {
  ItemViewResult result;
  if (omissionCount == 0) {
    result.outcome = Outcome::refusal(std::string(kViewZeroCountRefusal));
    return result;
  }
  if (name == kAllPatternsEntry) {
    result.rows = readAllPatternsRows(folder.allPatternsFile());
    control.report(static_cast<int>(result.rows.size()), static_cast<int>(result.rows.size()));
  } else {
    const auto item = recogniseItemName(name);
    if (!item) {
      result.outcome = Outcome{};
      result.outcome.refused = true;
      result.unknownItem = true;
      return result;
    }
    if (history.empty()) {
      result.outcome = Outcome::refusal(std::string(kViewEmptyHistoryRefusal));
      return result;
    }
    result.rows = computeItemRows(
        history, omissionCount, *item,
        item->kind == ItemKind::Regrouping ? groupings : RandomGroupings{}, control);
    // A stopped computation returns a partial list, so its rows are thrown away; a stop that comes
    // after the last row discards the full list as well.
    if (control.isCancelled()) {
      result.outcome = Outcome::stopped();
      result.rows.clear();
      return result;
    }
    // Rows are paired by index alone, not by label, and those beyond the end of currentRows keep
    // column 8 empty.
    for (size_t i = 0; i < result.rows.size() && i < currentRows.size(); ++i)
      result.rows[i][8] = currentRows[i][8];
  }
  result.itemStatus = shownItemStatus(name, result.rows.size());
  return result;
}

}  // namespace tolvane
