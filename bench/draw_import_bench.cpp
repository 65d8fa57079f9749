#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "files/program_folder.h"
#include "history/draw_import.h"
#include "support/draw_generator.h"
#include "support/file_fixtures.h"
#include "support/temp_folder.h"

namespace {

// A 9,000-row export with the columns of a data collection (digit columns,
// the number, a raw column), newest first, against a history that holds all
// but its last 20 draws: the import reads, plans and appends them.
void BM_ImportFile9000Rows(benchmark::State& state) {
  const tolvane::DrawHistory all = tolvane::testing::generateHistory(1, 9000);
  const tolvane::DrawHistory known(
      std::vector<tolvane::DrawRecord>(all.draws().begin(), all.draws().end() - 20));
  std::string file = "issue,date,hundreds,tens,ones,number,raw\r\n";
  for (auto draw = all.draws().rbegin(); draw != all.draws().rend(); ++draw) {
    const std::string& n = draw->straight;
    file += draw->issue + ",2026-01-01," + n[0] + "," + n[1] + "," + n[2] + "," + n + ",\"" + n[0] +
            " " + n[1] + " " + n[2] + " 5 2 6 2 2 0 0 0 0 0 0 0\"\r\n";
  }
  tolvane::testing::TempFolder folder;
  const tolvane::ProgramFolder program(folder.path());
  program.createDataFolders();
  const auto exportFile = folder / "export.csv";
  tolvane::testing::writeBytes(exportFile, file);
  const std::string historyText = tolvane::testing::historyFileText(known);
  for (auto _ : state) {
    state.PauseTiming();
    tolvane::testing::writeBytes(program.historyFile(), historyText);
    state.ResumeTiming();
    const tolvane::DrawImportPreparation prepared = tolvane::prepareDrawImport(program, exportFile);
    const tolvane::DrawImportResult result = tolvane::applyDrawImport(program, prepared.plan);
    if (result.added.size() != 20) state.SkipWithError("the import did not add the 20 draws");
  }
}
BENCHMARK(BM_ImportFile9000Rows)->Unit(benchmark::kMillisecond);

// A file just under the size limit: 1.3 million lines "ISSUE NUMBER" and a
// junk line after every tenth, read and planned against an empty history.
// The peak memory of the process is reported beside the time (the file is
// 16 MB).
void BM_PlanImportAtTheSizeLimit(benchmark::State& state) {
  std::string text;
  text.reserve(tolvane::kMaxImportBytes);
  for (uint32_t issue = 1000001; text.size() + 40 < tolvane::kMaxImportBytes; ++issue) {
    if (issue % 1000 == 0) continue;
    text += std::to_string(issue) + " 123\n";
    if (issue % 10 == 0) text += "junk junk\n";
  }
  for (auto _ : state) {
    const tolvane::DrawImportPlan plan =
        tolvane::planDrawImport(tolvane::DrawHistory(), tolvane::parseDrawImport(text));
    benchmark::DoNotOptimize(plan);
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_PlanImportAtTheSizeLimit)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
