// Inputs that are large but legal: a slip whose number section is one 10 MB
// line, and a slip list of 100,000 names. Both must run at memory speed.
#include <benchmark/benchmark.h>

#include <random>

#include "files/gbk_text.h"
#include "files/program_folder.h"
#include "files/text_file.h"
#include "plans/plan_panel.h"
#include "slips/prize_check.h"
#include "support/draw_generator.h"
#include "support/file_fixtures.h"
#include "support/temp_folder.h"

namespace {

using namespace tolvane;

std::string slipHeader(std::string_view countLine) {
  return "中国福利彩票3D投注单\r\n=====================================\r\n"
         "投注期号：第2026100期\r\n" +
         std::string(countLine) +
         "\r\n技术支持：中国福利彩票3DTolvane\r\n=====================================\r\n";
}

std::string randomDigits(size_t count, unsigned seed) {
  std::mt19937 generator(seed);
  std::uniform_int_distribution<int> digit(0, 9);
  std::string digits(count, '0');
  for (char& c : digits) c = static_cast<char>('0' + digit(generator));
  return digits;
}

// "制作" on a slip of one 10 MB number line (about 3.5 million numbers): the
// slip read, its numbers ordered into the numbers grid, the plan computed
// and stored in a new plan file.
void BM_MakePlanFromTenMegabyteSlip(benchmark::State& state) {
  testing::TempFolder temp;
  const ProgramFolder folder(temp.path());
  const std::string name = "2026100期●大单";
  const std::string text =
      slipHeader("投注金额：16注×2元/注=32元") + randomDigits(10 << 20, 7) + "\r\n";
  testing::writeBytes(folder.slipFile(name), utf8ToGbk(text));
  const PlanClock clock{{2026, 4, 1}, "2026099"};
  for (auto _ : state) {
    std::filesystem::remove(folder.planFile());
    PlanPanel panel;
    openPlanPanel(panel, folder.planFile());
    showSlipInPlanPanel(panel, name, readWholeFile(folder.slipFile(name)));
    const Outcome outcome = makePlan(panel, name, clock, folder.planFile());
    if (outcome.refused) state.SkipWithError(outcome.message.c_str());
    benchmark::DoNotOptimize(panel);
  }
}
BENCHMARK(BM_MakePlanFromTenMegabyteSlip)->Unit(benchmark::kMillisecond)->UseRealTime();

// "投单兑奖" with 100,000 names in the slip list over a history of 8,000
// draws: most issues drawn, 2,000 slip files present, the rest gone.
void BM_CheckHundredThousandSlips(benchmark::State& state) {
  testing::TempFolder temp;
  const ProgramFolder folder(temp.path());
  testing::DrawGeneratorOptions options;
  options.count = 8000;
  const DrawHistory history = testing::generateHistory(options);
  std::mt19937 generator(11);
  std::uniform_int_distribution<size_t> drawn(0, history.count() + 500);
  std::vector<std::string> names;
  for (size_t i = 0; i < 100000; ++i) {
    const size_t row = drawn(generator);
    const std::string issue = row < history.count() ? history.draws()[row].issue : "2099001";
    names.push_back(issue + (i % 2 == 0 ? "期●项目" : "期◎项目") + std::to_string(i) + "→标签");
  }
  const std::string numbers = "123 456 789 012 345 678 901 234 567 890";
  for (size_t i = 0; i < 2000; ++i) {
    testing::writeBytes(folder.slipFile(names[i]),
                        utf8ToGbk(slipHeader("投注金额：10注×2元/注=20元") + numbers + "\r\n"));
  }
  for (auto _ : state) {
    SlipList list(names);
    const PrizeCheckOutcome result = checkPrizes(list, folder, history, "2026-04-01");
    if (result.outcome.refused) state.SkipWithError("refused");
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_CheckHundredThousandSlips)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
