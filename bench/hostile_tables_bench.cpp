// The worst tables an import can be given, each under the 16 MB cap: a page
// of '&' without ';', a page of scripts, an HTML row of a million
// colspan=16 cells, an .xlsx of 13 million empty shared strings (94 KB
// packed) and a CSV line of millions of fields. Each must be read or
// refused in well under a second: in this process, and as a user runs it
// (3dtolvane-cli import, its own process; its processor time beside a
// two-line file's). The child's peak memory is not counted here: a child
// started from this large process is charged with this process's pages.
// Measure it by hand with /usr/bin/time -f %M on the Release tool and the
// same files; each must stay within a few times its file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "cli_process.h"
#include "history/draw_import.h"
#include "support/archive_maker.h"
#include "support/file_fixtures.h"
#include "support/temp_folder.h"

namespace {

using namespace tolvane;

enum Kind { Baseline, Ampersands, Scripts, ColspanRow, EmptySharedStrings, WideCsvLine };

std::string repeated(std::string_view unit, size_t bytes) {
  std::string text;
  text.reserve(bytes + unit.size());
  while (text.size() + unit.size() <= bytes) text += unit;
  return text;
}

constexpr size_t kFifteenMegabytes = 15 * 1024 * 1024;

// The file's name and bytes.
std::pair<std::string, std::string> hostileFile(int kind) {
  switch (kind) {
    case Ampersands:
      return {"amp.html", "<table><tr><td>2026001</td><td>" + repeated("&", kFifteenMegabytes)};
    case Scripts:
      return {"scripts.html", "<table><tr><td>2026001</td><td>123</td></tr></table>" +
                                  repeated("<script>var a=1;</script>", kFifteenMegabytes)};
    case ColspanRow:
      return {"colspan.html", "<table><tr>" + repeated("<td colspan=16>", 15 * 1'000'000)};
    case EmptySharedStrings:
      return {
          "strings.xlsx",
          testing::makeArchive(
              testing::ArchiveKind::Zip,
              {{"xl/worksheets/sheet1.xml", "<worksheet><sheetData/></worksheet>"},
               {"xl/sharedStrings.xml", "<sst>" + repeated("<si/>", 13'000'000 * 5) + "</sst>"}})};
    case WideCsvLine:
      return {"wide.csv", "2026001,123\n" + repeated("1,", kFifteenMegabytes)};
    default:
      return {"two.csv", "2026001,123\n2026002,456\n"};
  }
}

const char* kindName(int kind) {
  static const char* const names[] = {"baseline",    "ampersands",    "scripts",
                                      "colspan_row", "empty_strings", "wide_csv_line"};
  return names[kind];
}

// The import's reading and planning in this process.
void BM_HostileTableRead(benchmark::State& state) {
  testing::TempFolder temp;
  const ProgramFolder folder(temp.path());
  testing::writeBytes(folder.historyFile(), "[h]\r\n");
  const auto [name, bytes] = hostileFile(static_cast<int>(state.range(0)));
  testing::writeBytes(temp / name, bytes);
  for (auto _ : state) {
    const DrawImportPreparation prepared = prepareDrawImport(folder, temp / name);
    benchmark::DoNotOptimize(prepared);
  }
  state.SetLabel(kindName(static_cast<int>(state.range(0))));
  state.counters["file_MB"] = static_cast<double>(bytes.size()) / (1 << 20);
}
BENCHMARK(BM_HostileTableRead)
    ->DenseRange(Ampersands, WideCsvLine)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// `3dtolvane-cli import FILE`, as a user starts it.
void BM_HostileTableCliImport(benchmark::State& state) {
  testing::TempFolder temp;
  const ProgramFolder folder(temp.path());
  testing::writeBytes(folder.historyFile(), "[h]\r\n");
  std::string name;
  double fileMegabytes = 0;
  {
    const auto [file, bytes] = hostileFile(static_cast<int>(state.range(0)));
    testing::writeBytes(temp / file, bytes);
    name = file;
    fileMegabytes = static_cast<double>(bytes.size()) / (1 << 20);
  }
  const std::string out = (temp / "out.txt").string();
  double cpuMs = 0;
  for (auto _ : state) {
    const auto run = bench::runCliProcess(
        {TOLVANE_CLI_PATH, "--folder", temp.path().string(), "import", (temp / name).string()}, out,
        out);
    if (!run) {
      state.SkipWithError("cannot start 3dtolvane-cli");
      break;
    }
    cpuMs += run->cpuMs;
  }
  state.SetLabel(kindName(static_cast<int>(state.range(0))));
  if (state.iterations() > 0)
    state.counters["child_cpu_ms"] = cpuMs / static_cast<double>(state.iterations());
  state.counters["file_MB"] = fileMegabytes;
}
BENCHMARK(BM_HostileTableCliImport)
    ->DenseRange(Baseline, WideCsvLine)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
