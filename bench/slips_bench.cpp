/*
 * Times verifying a statistics grid, saving its rows as slip files and optimising ten slips into a
 * new one. The first two benchmarks build their grid from the catalogue, with firstLabel giving
 * each item one pattern. The third writes its own slips from shuffled numbers. Fixed seeds keep
 * the input equal between runs, and what a pass leaves on disk is kept from the next.
 */
#include <benchmark/benchmark.h>

#include <random>

#include "files/text_file.h"
#include "slips/candidate_numbers.h"
#include "slips/pattern_membership.h"
#include "slips/pattern_slip.h"
#include "slips/slip_file_writer.h"
#include "slips/slip_optimiser.h"
#include "slips/verification.h"
#include "stats/catalogue.h"
#include "support/draw_generator.h"
#include "support/temp_folder.h"

namespace {

using namespace tolvane;

// Position-window items get a label built here from one window per position, joined by "-". Other
// items take the first entry of their pattern list, which must exist and not be empty.
std::string firstLabel(const CombinationItem& item) {
  if (item.kind != ItemKind::PositionWindow) return patternsOf(item)->front().label;
  std::string label;
  for (size_t p = 0; p < 3; ++p) {
    const std::string window = positionWindow(1, item.widths[p]);
    if (p > 0) label += "-";
    // A window of all ten digits is written "*", so a full first window makes the label start with
    // "*-".
    label += window == "0123456789" ? "*" : window;
  }
  return label;
}

// Verification of a grid holding one row for every item of the catalogue,
// as after a full statistics run (the catalogue's pattern lists warm).
void BM_VerifyFullGrid(benchmark::State& state) {
  std::vector<StatsRowCells> rows;
  for (const auto& item : catalogueItems()) {
    rows.push_back(StatsRowCells{"", item.name, firstLabel(item)});
  }
  StatsGrid grid;
  grid.setRows(rows);
  const DrawHistory history = testing::generateHistory(3, 500);
  for (auto _ : state) {
    auto result = verifyRows(grid, history, {});
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_VerifyFullGrid)->Unit(benchmark::kMillisecond);

// "另存选定组合为投注单" with every row of a full run marked: one slip file
// per row (about 1,800), each listing its pattern's members.
void BM_SaveSlipsForAFullRun(benchmark::State& state) {
  std::vector<StatsRowCells> rows;
  for (const auto& item : catalogueItems()) {
    const std::string label = firstLabel(item);
    const auto membership = PatternMembership::resolve(item.name, label);
    // An item whose label does not resolve gets no row, since the last cell needs the membership's
    // required count.
    if (!membership) continue;
    rows.push_back(
        StatsRowCells{"√", item.name, label, "1.0", std::to_string(membership->required())});
  }
  StatsGrid grid;
  grid.setRows(rows);
  for (auto& row : grid.rows()) row.cells[0] = "√";
  const DrawHistory history = testing::generateHistory(3, 500);
  SaveSlipsRequest request;
  request.currentYear = 2026;
  request.author = {"u", "d"};
  for (auto _ : state) {
    state.PauseTiming();
    // A new folder and an empty list for each pass, so no slip from an earlier pass is met again.
    testing::TempFolder temp;
    const ProgramFolder folder(temp.path());
    folder.createDataFolders();
    SlipList list;
    state.ResumeTiming();
    auto outcome = saveSelectedAsSlips(grid, history, list, folder, request);
    benchmark::DoNotOptimize(outcome);
    state.PauseTiming();
    state.counters["slips"] = static_cast<double>(outcome.newSlips.size());
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SaveSlipsForAFullRun)->Unit(benchmark::kMillisecond)->Iterations(5);

// Optimising ten straight slips of 500 numbers each: 1000 candidates searched
// in ten number sections, plus reading the slips and writing the new one.
void BM_OptimiseTenSlips(benchmark::State& state) {
  testing::TempFolder temp;
  const ProgramFolder folder(temp.path());
  folder.createDataFolders();
  std::mt19937_64 generator(5);
  SlipList list;
  for (int s = 0; s < 10; ++s) {
    std::vector<std::string> numbers = allStraightNumbers();
    std::shuffle(numbers.begin(), numbers.end(), generator);
    // Cutting the shuffled list to 500 leaves a random half of the 1000 numbers, which is then put
    // back in ascending order.
    numbers.resize(500);
    std::sort(numbers.begin(), numbers.end());
    const std::string name = "2026001期●" + std::to_string(s);
    SlipFileContent content{"2026001", "x", true, 500, numbers};
    writeTextFileAtomically(folder.slipFile(name), slipFileText(content, {"u", "d"}));
    list.addOrSelect(name);
  }
  list.checkAll();
  for (auto _ : state) {
    // Optimising works on a copy, so each pass starts from the same ten checked slips.
    SlipList working = list;
    auto outcome = optimiseSlips(working, folder, {"6-10", "2026001", {"u", "d"}});
    state.PauseTiming();
    // Removed with the clock stopped, so the next pass finds only the ten source files; at(0)
    // throws if no new slip was made.
    std::filesystem::remove(folder.slipFile(outcome.newSlips.at(0)));
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OptimiseTenSlips)->Unit(benchmark::kMillisecond);

}  // namespace
