#include "stats/statistics_run.h"

#include <gtest/gtest.h>

#include <random>

#include "files/gbk_text.h"
#include "files/ini_store.h"
#include "stats/all_patterns_file.h"
#include "stats/item_view.h"
#include "stats/omission_legend.h"
#include "stats/regrouping_settings.h"
#include "support/draw_generator.h"
#include "support/file_fixtures.h"
#include "support/temp_folder.h"

namespace tolvane {
namespace {

DrawHistory historyOf(const std::vector<std::string>& numbers) {
  DrawHistory history;
  for (size_t i = 0; i < numbers.size(); ++i)
    history.append(makeDrawRecord(
        "2026" + std::string(i + 1 < 10 ? "00" : "0") + std::to_string(i + 1), numbers[i]));
  return history;
}

const StatsRowCells* rowOf(const std::vector<StatsRowCells>& rows, std::string_view name) {
  for (const auto& row : rows)
    if (row[1] == name) return &row;
  return nullptr;
}

TEST(OmissionLegend, CutsTheHitStringAtEveryHit) {
  const struct {
    std::vector<std::int32_t> hits;
    int draws;
    const char* legend;
  } cases[] = {
      {{2, 6}, 10, "2★3★3"},  // 0010001000
      {{0, 1}, 10, "★★8"},    // 1100000000
      {{}, 10, "10"},        {{9}, 10, "9★"}, {{}, 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(omissionLegend(c.hits, c.draws), c.legend);
}

// The bitset form is written eight draws at a time; it must agree with the
// hit-by-hit form for every density, every length (not only whole words) and
// gaps of one, two and more digits.
TEST(OmissionLegend, BitsetFormAgreesWithPositions) {
  std::mt19937_64 generator(11);
  for (const int draws : {0, 1, 7, 8, 63, 64, 65, 130, 1000, 4099}) {
    for (const double density : {0.0, 0.003, 0.05, 0.3, 0.5, 0.9, 1.0}) {
      std::bernoulli_distribution hit(density);
      std::vector<std::int32_t> positions;
      std::vector<std::uint64_t> bits(static_cast<size_t>((draws + 63) / 64), 0);
      for (int r = 0; r < draws; ++r) {
        if (!hit(generator)) continue;
        positions.push_back(r);
        bits[static_cast<size_t>(r / 64)] |= std::uint64_t{1} << (r % 64);
      }
      EXPECT_EQ(omissionLegendOfBits(bits, draws), omissionLegend(positions, draws))
          << draws << " draws, density " << density;
    }
  }
}

TEST(StatisticsRun, FirstRowOfATenDrawHistoryWithoutTriples) {
  const auto history =
      historyOf({"123", "456", "789", "012", "345", "678", "901", "234", "567", "890"});
  const auto rows = computeStatisticsRows(history, 1, {});
  ASSERT_FALSE(rows.empty());
  const StatsRowCells expected = {
      "", "●豹子", "000", "10", "1", "0", "10", "10", std::string(rows.front()[8])};
  EXPECT_EQ(rows.front(), expected);
  EXPECT_EQ(std::stoul(rows.front()[8]), rows.size());
}

TEST(StatisticsRun, RowsKeysAndDroppedSumRemainderRepeats) {
  const auto history = testing::generateHistory(7, 500);
  const auto rows = computeStatisticsRows(history, 3, {});
  ASSERT_LE(rows.size(), 1813u);
  EXPECT_GT(rows.size(), 91u + 29u + 640u + 937u);
  EXPECT_EQ(rows.back()[8], "00001");
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i][8].size(), 5u);
    EXPECT_EQ(std::stoul(rows[i][8]), rows.size() - i);
    EXPECT_TRUE(rows[i][0].empty());
  }
  // Rows follow run order.
  size_t lastStep = 0;
  for (const auto& row : rows) {
    const CombinationItem* item = findItem(row[1]);
    ASSERT_NE(item, nullptr) << row[1];
    EXPECT_GT(static_cast<size_t>(item->runStep), lastStep);
    lastStep = static_cast<size_t>(item->runStep);
  }
  // A three-digit sum is at most 27 and a two-digit sum at most 18: the
  // larger moduli repeat the rows of smaller ones and are never written.
  for (const char* repeated : {"●和除29●●●", "●和除30●●●", "●和除20●●○", "●和除30○●●"})
    EXPECT_EQ(rowOf(rows, repeated), nullptr) << repeated;
  // Items that are not sum-remainder items all have their row.
  EXPECT_NE(rowOf(rows, "●不定位8码出3-3"), nullptr);
  EXPECT_NE(rowOf(rows, "●随机5分组2码出0-0"), nullptr);  // missing grouping: still written
}

TEST(StatisticsRun, DueIndexRules) {
  const auto history = testing::generateHistory(9, 300);
  const auto rows = computeStatisticsRows(history, 1, {});
  ASSERT_FALSE(rows.empty());
  size_t neverHit = 0;
  size_t others = 0;
  for (const auto& row : rows) {
    const CombinationItem* item = findItem(row[1]);
    ASSERT_NE(item, nullptr);
    const Pattern* pattern = nullptr;
    long long weight = static_cast<long long>(item->widths[0]) * item->widths[1] * item->widths[2];
    if (item->kind != ItemKind::PositionWindow) {
      pattern = findPattern(*patternsOf(*item), row[2]);
      ASSERT_NE(pattern, nullptr) << row[1] << " " << row[2];
      weight = pattern->weight;
    }
    if (item->comparesWithPrevious() && row[5] == "0") {
      // Never hit: S counts draws 2..N only, one less than the current omission.
      EXPECT_EQ(std::stoll(row[3]), (std::stoll(row[6]) - 1) * weight) << row[1];
      ++neverHit;
      continue;
    }
    ++others;
    // T = 1: S is the current omission.
    EXPECT_EQ(std::stoll(row[3]), std::stoll(row[6]) * weight) << row[1];
    EXPECT_EQ(row[4], std::to_string(pattern != nullptr ? pattern->required : weight)) << row[1];
  }
  // Both rules were put to the test.
  EXPECT_GT(neverHit, 0u);
  EXPECT_GT(others, 0u);
}

TEST(StatisticsRun, TieBreaksAndTheFirstDrawOfChangeItems) {
  // 555 hit in the latest draw and has due index 0; of the never-hit
  // patterns, equal in due index and current omission, the first wins.
  const auto history = historyOf({"555", "555"});
  const auto rows = computeStatisticsRows(history, 1, {});
  const StatsRowCells* triple = rowOf(rows, "●豹子");
  ASSERT_NE(triple, nullptr);
  EXPECT_EQ((*triple)[2], "000");
  EXPECT_EQ((*triple)[3], "2");
  const auto beyond = computeStatisticsRows(history, 5, {});
  EXPECT_EQ((*rowOf(beyond, "●豹子"))[3], "2");  // N - hit count
  const StatsRowCells* change = rowOf(beyond, "●前比奇偶");
  ASSERT_NE(change, nullptr);
  // Draw 2 is the only one examined; 555 after 555 changes nothing: 000 hit
  // once, every other flag pattern has S = N - 1 - 0 = 1.
  EXPECT_EQ((*change)[2], "001");
  EXPECT_EQ((*change)[3], "125");
}

TEST(StatisticsRun, RefusalsAndTheAllPatternsFile) {
  testing::TempFolder folder;
  const ProgramFolder program(folder.path());
  const auto history = testing::generateHistory(3, 200);
  const auto zero = runStatistics(program, history, 0, {});
  EXPECT_TRUE(zero.outcome.refused);
  EXPECT_EQ(zero.outcome.cue, SoundCue::Error);
  EXPECT_EQ(zero.outcome.message, "您在参数设置区设置欲出指数分析0次遗漏，至少需要1次！");
  EXPECT_FALSE(std::filesystem::exists(program.allPatternsFile()));
  const auto empty = runStatistics(program, DrawHistory{}, 1, {});
  EXPECT_TRUE(empty.outcome.refused);
  EXPECT_EQ(empty.outcome.message, kRunEmptyHistoryRefusal);
  // The computation itself stays defined without draws: every figure 0, no
  // presence or sum-remainder row (S and the hits are all 0).
  const auto bare = computeStatisticsRows(DrawHistory{}, 1, {});
  EXPECT_EQ(bare.size(), 91u + 640u + 937u);
  for (const auto& row : bare) EXPECT_EQ(row[5] + row[6] + row[7], "00") << row[1];

  std::vector<int> steps;
  TaskControl control;
  control.progress = [&](int step, int total) {
    steps.push_back(step);
    EXPECT_EQ(total, kRunProgressSteps);
  };
  const auto result = runStatistics(program, history, 2, {}, control);
  ASSERT_FALSE(result.outcome.refused);
  ASSERT_TRUE(result.allPatternsWritten.ok()) << result.allPatternsWritten.message();
  EXPECT_EQ(result.outcome.cue, SoundCue::Success);
  EXPECT_EQ(result.outcome.message, "");
  EXPECT_EQ(result.issueStatus, "★统计截止期号：" + history.latest().issue);
  EXPECT_EQ(result.itemStatus,
            "▲当前显示项目：★全部形态 共" + std::to_string(result.rows.size()) + "条");
  EXPECT_EQ(result.timeStatus.rfind("■统计用时：", 0), 0u);
  ASSERT_EQ(result.itemList.size(), result.rows.size() + 1);
  EXPECT_EQ(result.itemList.front(), "★全部形态");
  EXPECT_EQ(result.itemList[1], "●豹子");
  ASSERT_FALSE(steps.empty());
  EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
  EXPECT_EQ(steps.back(), kRunProgressSteps);

  // GBK with CR LF, one line per row, nine cells each.
  const std::string bytes = testing::readBytes(program.allPatternsFile());
  EXPECT_EQ(gbkToUtf8(bytes), allPatternsFileText(result.rows));
  size_t lines = 0;
  for (size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2))
    ++lines;
  EXPECT_EQ(lines, result.rows.size());
  EXPECT_EQ(bytes.substr(0, 6), "|" + utf8ToGbk("●豹子").substr(0, 5));
  EXPECT_EQ(readAllPatternsRows(program.allPatternsFile()), result.rows);
}

// The failure reaches the user's box as it is: it says what went wrong in
// the user's language.
TEST(StatisticsRun, AStoppedRunEndsBetweenItemsInSilenceAndKeepsTheLastRunsFile) {
  testing::TempFolder folder;
  const ProgramFolder program(folder.path());
  ASSERT_TRUE(program.createDataFolders());
  testing::writeBytes(program.allPatternsFile(), "the last run\r\n");
  int lastStep = 0;
  TaskControl control;
  control.cancelled = [&lastStep] { return lastStep >= 100; };
  control.progress = [&lastStep](int step, int) { lastStep = step; };
  const auto result = runStatistics(program, testing::generateHistory(3, 200), 1, {}, control);
  EXPECT_TRUE(result.outcome.refused);
  EXPECT_EQ(result.outcome.cue, SoundCue::None);
  EXPECT_EQ(result.outcome.message, "");
  EXPECT_TRUE(result.rows.empty());
  EXPECT_TRUE(result.itemList.empty());
  EXPECT_LT(lastStep, 110);
  EXPECT_EQ(testing::readBytes(program.allPatternsFile()), "the last run\r\n");
}

TEST(StatisticsRun, AnAllPatternsFileThatCannotBeWrittenIsToldInChinese) {
  testing::TempFolder folder;
  const ProgramFolder program(folder.path());
  testing::writeBytes(program.slipFolder(), "a file where the folder belongs");
  const auto result = runStatistics(program, testing::generateHistory(3, 50), 1, {});
  ASSERT_FALSE(result.outcome.refused);
  ASSERT_FALSE(result.allPatternsWritten.ok());
  EXPECT_EQ(result.outcome.message, "全部形态文件未能保存：" + result.allPatternsWritten.message());
  EXPECT_EQ(result.allPatternsWritten.message(),
            "无法建立文件夹 " + program.slipFolder().string() + "：这个名字已被一个文件占用");
}

TEST(StatisticsRun, RandomGroupingsComeFromTheSettings) {
  testing::TempFolder folder;
  const ProgramFolder program(folder.path());
  ASSERT_TRUE(program.createDataFolders());
  ASSERT_TRUE(
      writeIniValue("s", "随1", "0123456789-0123456789-0123456789", program.settingsFile()));
  const auto history = testing::generateHistory(4, 300);
  const auto result =
      runStatistics(program, history, 1, readRandomGroupings(Settings::read(program)));
  // Grouping 1 now equals interval grouping 1, so their rows agree.
  const auto& rows = result.rows;
  for (const char* suffix : {"分组3码出1-2", "分组5码出0-0", "分组8码出2-3"}) {
    const StatsRowCells* random = rowOf(rows, std::string("●随机1") + suffix);
    const StatsRowCells* interval = rowOf(rows, std::string("●隔1") + suffix);
    ASSERT_NE(random, nullptr);
    ASSERT_NE(interval, nullptr);
    for (size_t c = 2; c < 8; ++c) EXPECT_EQ((*random)[c], (*interval)[c]) << suffix;
  }
}

}  // namespace
}  // namespace tolvane

namespace tolvane {
namespace {

// Legends go to GBK by a loop that knows only digits and stars; anything
// else in the legend column (a row read back from an edited file, say) must
// come out as the general encoder writes it.
TEST(AllPatternsFile, LegendsEncodeAsTheGeneralEncoderDoes) {
  testing::TempFolder folder;
  const std::filesystem::path file = folder.path() / "all";
  const std::string star = "★";
  const std::vector<std::string> legends = {
      "",
      "12",
      star,
      "3" + star + star + "12",
      "1234567" + star + "8",  // a star across the first word's end
      "12345678901234567890" + star + "1" + star + star + star + "22",
      "9" + star + "中" + star + "7",       // another character
      "12" + star.substr(0, 2),             // a star cut short at the end
      "123456" + star.substr(0, 2) + "12",  // and within a word
      "\x98\x85" + std::string("12345678"),
      "abc" + star,
  };
  for (const std::string& legend : legends) {
    StatsRowCells row;
    row[1] = "●跨度";
    row[7] = legend;
    std::string expected;
    for (size_t c = 0; c < row.size(); ++c) expected += (c > 0 ? "|" : "") + utf8ToGbk(row[c]);
    ASSERT_TRUE(writeAllPatternsFile(file, {row}).ok());
    EXPECT_EQ(testing::readBytes(file), expected + "\r\n") << legend;
  }
}

}  // namespace
}  // namespace tolvane
