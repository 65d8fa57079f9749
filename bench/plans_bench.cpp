#include <benchmark/benchmark.h>

#include "plans/plan_calculator.h"
#include "plans/plan_file.h"
#include "plans/plan_recolour.h"
#include "support/temp_folder.h"

namespace {

// A 10,000-issue plan as "制作" computes it: return rate and profit per issue
// checked, so that the multiple search runs on every row.
tolvane::PlanTable tenThousandIssues() {
  tolvane::PlanParameters parameters;
  parameters.texts[tolvane::kFieldIssueCount] = "10000";
  parameters.texts[tolvane::kFieldFirstIssue] = "2026001";
  parameters.perIssueChecked = true;
  return tolvane::calculatePlan(parameters, tolvane::PlanTable::withOneEmptyRow(), {2026, 1, 1})
      .value();
}

void BM_CalculatePlan10000(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(tenThousandIssues());
}
BENCHMARK(BM_CalculatePlan10000)->Unit(benchmark::kMillisecond);

// Half the rows past, so that every branch of the colouring is taken.
void BM_RecolourPlan10000(benchmark::State& state) {
  tolvane::PlanTable table = tenThousandIssues();
  tolvane::PlanNumbersGrid numbers;
  numbers.add("123", "1", 200);
  const tolvane::PlanClock clock{{2039, 9, 9}, "2030000"};
  for (auto _ : state) {
    benchmark::DoNotOptimize(tolvane::recolourPlanTable(table, numbers, clock));
  }
}
BENCHMARK(BM_RecolourPlan10000)->Unit(benchmark::kMillisecond);

// Storing it in a plan file that already holds it and two other plans.
void BM_StorePlan10000(benchmark::State& state) {
  tolvane::testing::TempFolder folder;
  const auto file = folder / "jh.cptz";
  const tolvane::PlanTable table = tenThousandIssues();
  const tolvane::PlanRecord record{{}, table.cellTexts(), {"123", "456"}};
  tolvane::storePlan(file, "●甲→1", {{}, {{"2026-01-01", "2026001"}}, {"123"}});
  tolvane::storePlan(file, "●乙→2", record);
  tolvane::storePlan(file, "●丙→3", {{}, {{"2026-01-01", "2026001"}}, {"123"}});
  for (auto _ : state) {
    if (!tolvane::storePlan(file, "●乙→2", record)) state.SkipWithError("not stored");
  }
}
BENCHMARK(BM_StorePlan10000)->Unit(benchmark::kMillisecond);

}  // namespace
