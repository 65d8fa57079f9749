#include "slips/pattern_slip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "history/draw.h"
#include "slip_test_support.h"
#include "slips/slip_file_reader.h"
#include "slips/slip_name.h"
#include "stats/random_regrouping.h"
#include "stats/statistics_run.h"
#include "support/draw_generator.h"

namespace tolvane {
namespace {

using Numbers = std::vector<std::string>;

RandomGroupings fixedGroupings() {
  std::mt19937_64 generator(7);
  RandomGroupings groupings;
  for (auto& value : groupings.values) value = makeRandomGrouping(generator);
  return groupings;
}

StatsRowCells rowFor(const std::string& item, const std::string& label, const std::string& count) {
  return StatsRowCells{"√", item, label, "1.0", count, "1", "1", "", ""};
}

struct SlipFixture {
  testing::SlipFolder slips;
  SlipList list;
  DrawHistory history = testing::generateHistory(11, 30);
  SaveSlipsRequest request{std::nullopt, 2000, testing::kTestAuthor, fixedGroupings(), {}};

  Outcome save(const std::vector<StatsRowCells>& rows) {
    StatsGrid grid;
    grid.setRows(rows);
    return saveSelectedAsSlips(grid, history, list, slips.folder, request);
  }
};

TEST(PatternSlip, TripleSlipFile) {
  SlipFixture fixture;
  const Outcome outcome = fixture.save({rowFor("●豹子", "777", "1")});
  ASSERT_EQ(outcome.newSlips, Numbers{"2000031期●豹子→777"});
  EXPECT_EQ(outcome.cue, SoundCue::Success);
  EXPECT_EQ(outcome.statusText.rfind("■随机组号用时：", 0), 0u);
  const std::string text = fixture.slips.read("2000031期●豹子→777");
  EXPECT_NE(text.find("投注项目：●豹子→777\r\n投注方式：直选\r\n投注金额：1注×2元/注=2元\r\n"
                      "投单制作：张三\r\n"),
            std::string::npos);
  EXPECT_EQ(slipNumberSection(text), "777" + std::string(37, ' ') + "\r\n\r\n");
}

TEST(PatternSlip, StarsBecomeHashesOnlyInTheName) {
  SlipFixture fixture;
  const Outcome outcome = fixture.save({rowFor("●位码1*4", "1-*-0123", "40")});
  ASSERT_EQ(outcome.newSlips, Numbers{"2000031期●位码1#4→1-#-0123"});
  const std::string text = fixture.slips.read(outcome.newSlips[0]);
  EXPECT_NE(text.find("投注项目：●位码1*4→1-*-0123\r\n"), std::string::npos);
  EXPECT_EQ(slipNumbers(text).size(), 40u);
}

TEST(PatternSlip, GroupCountsAboveTheMembers) {
  SlipFixture fixture;
  fixture.save({rowFor("◎奇偶分布", "偶偶偶", "35"), rowFor("◎除三分布", "000", "20")});
  std::string text = fixture.slips.read("2000031期◎奇偶分布→偶偶偶");
  EXPECT_NE(text.find("投注方式：组选\r\n投注金额：35注"), std::string::npos);
  EXPECT_EQ(slipNumbers(text).size(), 30u);
  text = fixture.slips.read("2000031期◎除三分布→000");
  EXPECT_NE(text.find("投注金额：20注"), std::string::npos);
  EXPECT_EQ(slipNumbers(text).size(), 16u);
}

TEST(PatternSlip, CompareWithThePreviousDrawUsesTheLatestDraw) {
  SlipFixture fixture;
  fixture.history = DrawHistory();
  fixture.history.append(makeDrawRecord("2000001", "135"));
  const Outcome outcome = fixture.save({rowFor("●前比奇偶", "000", "125")});
  ASSERT_EQ(outcome.newSlips.size(), 1u);
  const Numbers numbers = slipNumbers(fixture.slips.read(outcome.newSlips[0]));
  ASSERT_EQ(numbers.size(), 125u);
  // Same class as 1, 3, 5 at every position: odd digits only.
  for (const auto& number : numbers) {
    for (const char digit : number) EXPECT_EQ((digit - '0') % 2, 1) << number;
  }
}

TEST(PatternSlip, SelectionRefusalsAndBallPanel) {
  SlipFixture fixture;
  StatsRowCells unmarked = rowFor("●豹子", "777", "1");
  unmarked[0].clear();
  Outcome outcome = fixture.save({unmarked});
  EXPECT_TRUE(outcome.newSlips.empty());
  EXPECT_EQ(outcome.message, "你至少要勾选一个组合项目！");

  outcome = fixture.save({rowFor("●豹子", "778", "1"), rowFor("●不存在", "1", "1")});
  EXPECT_EQ(outcome.message.rfind("勾选的组合项目都未能生成投注单：", 0), 0u);
  EXPECT_EQ(outcome.notes.size(), 2u);

  fixture.request.ballPanel = PositionDigits{"0123456789", "0123456789", "0123456789"};
  EXPECT_TRUE(fixture.save({unmarked}).newSlips.empty());
  fixture.request.ballPanel = PositionDigits{"13", "0123456789", "0123456789"};
  outcome = fixture.save({rowFor("●跨度", "0", "10")});
  EXPECT_EQ(outcome.newSlips,
            (Numbers{"2000031期●定位复式13-0123456789-0123456789", "2000031期●跨度→0"}));
  EXPECT_EQ(fixture.list.current(), 1u);
}

TEST(PatternSlip, MarkedRowsThatAreAllSkippedSayWhy) {
  SlipFixture fixture;
  const Outcome outcome =
      fixture.save({rowFor("●豹子", "778", "1"), rowFor("●跨度", "2", "1e300")});
  EXPECT_TRUE(outcome.newSlips.empty());
  EXPECT_EQ(outcome.message.find("你至少要勾选"), std::string::npos);
  EXPECT_NE(outcome.message.find("“778”不是组合形态“●豹子”的组合项目"), std::string::npos);
  EXPECT_NE(outcome.message.find("“●跨度→2”的所需注数“1e300”不是0到1000之间的注数"),
            std::string::npos);
}

TEST(PatternSlip, AStoppedSavingWritesNoSlipAndSaysNothing) {
  SlipFixture fixture;
  fixture.request.control.cancelled = [] { return true; };
  const Outcome outcome = fixture.save({rowFor("●跨度", "4", "1000"), rowFor("●豹子", "777", "1")});
  EXPECT_TRUE(outcome.refused);
  EXPECT_EQ(outcome.cue, SoundCue::None);
  EXPECT_TRUE(outcome.message.empty());
  EXPECT_TRUE(outcome.newSlips.empty());
  EXPECT_TRUE(fixture.list.empty());
  EXPECT_FALSE(std::filesystem::exists(fixture.slips.folder.slipFile("2000031期●豹子→777")));
}

TEST(PatternSlip, HugeOrNegativeCountsAreRefusedRowByRow) {
  SlipFixture fixture;
  std::vector<std::pair<size_t, size_t>> progress;
  fixture.request.control.progress = [&](int done, int total) {
    progress.emplace_back(done, total);
  };
  const Outcome outcome =
      fixture.save({rowFor("●跨度", "2", "99999999999"), rowFor("●跨度", "3", "-5"),
                    rowFor("●跨度", "4", "1000"), rowFor("●豹子", "777", "1")});
  EXPECT_EQ(outcome.newSlips, (Numbers{"2000031期●跨度→4", "2000031期●豹子→777"}));
  EXPECT_EQ(outcome.notes.size(), 2u);
  // A step a row and one for the writing.
  EXPECT_EQ(progress.size(), 5u);
  EXPECT_EQ(progress.back(), (std::pair<size_t, size_t>{5, 5}));
  // 1000 is the largest count: twenty blocks, each ending in an empty line.
  const std::string text = fixture.slips.read("2000031期●跨度→4");
  EXPECT_NE(text.find("投注金额：1000注"), std::string::npos);
  EXPECT_LT(text.size(), 60'000u);
}

TEST(PatternSlip, MakeSlipByItemAndLabel) {
  SlipFixture fixture;
  Outcome outcome = makePatternSlip(fixture.list, fixture.slips.folder, fixture.history, "2000031",
                                    "●跨度", "2", std::nullopt, {}, testing::kTestAuthor);
  ASSERT_FALSE(outcome.refused) << outcome.message;
  EXPECT_NE(fixture.slips.read("2000031期●跨度→2").find("投注金额：96注"), std::string::npos);
  outcome = makePatternSlip(fixture.list, fixture.slips.folder, fixture.history, "2000031", "●跨度",
                            "10", std::nullopt, {}, testing::kTestAuthor);
  EXPECT_TRUE(outcome.refused);
  EXPECT_EQ(outcome.message, "“10”不是组合形态“●跨度”的组合项目，不能生成投注单。");
  EXPECT_EQ(fixture.list.size(), 1u);
}

// A pattern named by item and label, as a grid row or a slip names it, and
// the numbers its slip lists.
TEST(PatternMembership, ResolvesAndListsMembers) {
  const auto members = [](std::string_view item, std::string_view label,
                          std::optional<std::string_view> latest = std::nullopt,
                          const RandomGroupings& groupings = {}) -> std::optional<Numbers> {
    const auto membership = PatternMembership::resolve(item, label, groupings);
    if (!membership) return std::nullopt;
    return patternSlipNumbers(*membership, latest);
  };
  EXPECT_EQ(members("●胆2拖1", "12-3"), (Numbers{"112", "121", "122", "123", "132", "211", "212",
                                                 "213", "221", "231", "312", "321"}));
  EXPECT_EQ(members("●胆2拖1", "12-4 "), std::nullopt);
  EXPECT_EQ(members("●没有", "1"), std::nullopt);
  // Each digit's odd or even flips from the draw before: none without one.
  EXPECT_EQ(members("●前比奇偶", "111"), Numbers{});
  const auto flipped = members("●前比奇偶", "111", "000");
  ASSERT_TRUE(flipped);
  ASSERT_EQ(flipped->size(), 125u);
  EXPECT_EQ(flipped->front(), "111");
  EXPECT_EQ(members("●位码**1", "*-*-7")->size(), 100u);
  RandomGroupings groupings;
  groupings.values[9] = "0123456789-0123456789-0123456789";
  EXPECT_TRUE(members("●随机10分组2码出0-0", "01-01-01", std::nullopt, groupings).has_value());
}

// A slip's numbers, ascending (the file lays them out in columns).
Numbers sortedSlipNumbers(const std::string& text) {
  Numbers numbers = slipNumbers(text);
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

// Numbers a slip may hold: each once, straight numbers or non-triple group
// numbers, never more than the count.
void expectCandidateNumbers(const Numbers& sorted, bool straight, long long count) {
  EXPECT_LE(static_cast<long long>(sorted.size()), count);
  EXPECT_TRUE(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end());
  for (const std::string& number : sorted) {
    ASSERT_EQ(number.size(), 3u) << number;
    if (!straight) {
      EXPECT_EQ(groupFormOf(number), number);
      EXPECT_NE(groupTypeOf(number), GroupType::Triple) << number;
    }
  }
}

// Slips whose members are worked out by hand (listed ascending). Group slips
// hold 组三 and 组六 numbers with their digits ascending, never a triple.
struct HandWorkedSlip {
  const char* item;
  const char* label;
  long long count;
  Numbers numbers;
};

Numbers firstOneLastUpToThree() {
  // "1-*-0123": 1 first, any middle digit, 0 to 3 last: 1 x 10 x 4 numbers.
  Numbers numbers;
  for (char middle = '0'; middle <= '9'; ++middle)
    for (char last = '0'; last <= '3'; ++last) numbers.push_back(std::string{'1', middle, last});
  return numbers;
}

TEST(PatternSlip, HandWorkedMembers) {
  const std::vector<HandWorkedSlip> cases = {
      {"●豹子", "777", 1, {"777"}},
      // Span 0: the ten triples.
      {"●跨度", "0", 10, {"000", "111", "222", "333", "444", "555", "666", "777", "888", "999"}},
      // Digits from 0 3 6 9 only: the 20 groups of three of four digits,
      // less the four triples.
      {"◎除三分布",
       "000",
       20,
       {"003", "006", "009", "033", "036", "039", "066", "069", "099", "336", "339", "366", "369",
        "399", "669", "699"}},
      // Even digits only: the 35 groups of three of five digits, less the
      // five triples.
      {"◎奇偶分布", "偶偶偶", 35, {"002", "004", "006", "008", "022", "024", "026", "028",
                                   "044", "046", "048", "066", "068", "088", "224", "226",
                                   "228", "244", "246", "248", "266", "268", "288", "446",
                                   "448", "466", "468", "488", "668", "688"}},
      {"●位码1*4", "1-*-0123", 40, firstOneLastUpToThree()},
  };
  for (const HandWorkedSlip& c : cases) {
    SCOPED_TRACE(std::string(c.item) + "→" + c.label);
    SlipFixture fixture;
    const Outcome outcome = fixture.save({rowFor(c.item, c.label, std::to_string(c.count))});
    ASSERT_EQ(outcome.newSlips.size(), 1u) << outcome.message;
    const std::string text = fixture.slips.read(outcome.newSlips[0]);
    EXPECT_EQ(sortedSlipNumbers(text), c.numbers);
    EXPECT_EQ(slipCount(text), c.count);
  }
}

// Every item of the catalogue, one pattern each as a full statistics run
// would list it: every marked row gives a slip under the row's count, with
// straight or group numbers as the item is, never more than the count.
TEST(PatternSlip, EveryItemOfTheCatalogueGivesItsSlip) {
  SlipFixture fixture;
  std::vector<StatsRowCells> rows;
  std::vector<std::pair<const CombinationItem*, Pattern>> chosen;
  for (const auto& item : catalogueItems()) {
    if (item.kind == ItemKind::PositionWindow) {
      // Building every window of an item is slow; the last window item with
      // full widths and a few others are built, the rest read by label.
      if (item.name != "●位码**4" && item.name != "●位码123" && item.name != "●位码9*5") continue;
    }
    const auto patterns = patternsOf(item, fixture.request.groupings);
    ASSERT_FALSE(patterns->empty()) << item.name;
    // The middle pattern with members-worthy weight, as a run would pick one.
    std::vector<const Pattern*> usable;
    for (const auto& candidate : *patterns) {
      if (candidate.weight > 0) usable.push_back(&candidate);
    }
    ASSERT_FALSE(usable.empty()) << item.name;
    const Pattern& pattern = *usable[usable.size() / 2];
    rows.push_back(rowFor(item.name, pattern.label, std::to_string(pattern.required)));
    chosen.emplace_back(&item, pattern);
  }
  ASSERT_GT(rows.size(), 870u);
  const Outcome outcome = fixture.save(rows);
  EXPECT_TRUE(outcome.notes.empty()) << outcome.notes.front();
  ASSERT_EQ(outcome.newSlips.size(), rows.size());

  for (size_t i = 0; i < chosen.size(); ++i) {
    const auto& [item, pattern] = chosen[i];
    SCOPED_TRACE(item->name + " " + pattern.label);
    const std::string text = fixture.slips.read(outcome.newSlips[i]);
    EXPECT_NE(text.find("投注项目：" + item->name + "→" + pattern.label + "\r\n"),
              std::string::npos);
    EXPECT_EQ(slipCount(text), pattern.required);
    expectCandidateNumbers(sortedSlipNumbers(text), item->isStraight(), pattern.required);
  }
}

}  // namespace
}  // namespace tolvane

namespace tolvane {
namespace {

// Every pattern (position windows aside, whose counts are K*L*M by
// construction): a slip never holds more numbers than its required count,
// and holds fewer only where the count includes triples a group slip leaves
// out.
TEST(PatternSlip, RequiredCountsAgainstMembersForEveryPattern) {
  RandomGroupings groupings;
  std::mt19937_64 generator(3);
  for (auto& value : groupings.values) value = makeRandomGrouping(generator);
  std::set<std::string> shortItems;
  for (const auto& item : catalogueItems()) {
    if (item.kind == ItemKind::PositionWindow) continue;
    for (const auto& pattern : *patternsOf(item, groupings)) {
      const auto membership = PatternMembership::resolve(item.name, pattern.label, groupings);
      ASSERT_TRUE(membership.has_value()) << item.name << " " << pattern.label;
      const auto members = static_cast<long long>(patternSlipNumbers(*membership, "135").size());
      ASSERT_LE(members, pattern.required) << item.name << " " << pattern.label;
      if (members < pattern.required) shortItems.insert(item.name);
    }
  }
  EXPECT_EQ(shortItems, (std::set<std::string>{"◎奇偶分布", "◎质合分布", "◎除三分布"}));
}

}  // namespace
}  // namespace tolvane

namespace tolvane {
namespace {

// The rows of a real statistics run, every one marked: each gives its slip
// under the row's count, with the numbers the candidate lists allow.
TEST(PatternSlip, EveryRowOfAStatisticsRun) {
  SlipFixture fixture;
  fixture.history = testing::generateHistory(21, 200);
  std::vector<StatsRowCells> rows =
      computeStatisticsRows(fixture.history, 1, fixture.request.groupings);
  ASSERT_GT(rows.size(), 1000u);
  for (auto& row : rows) row[0] = "√";
  const Outcome outcome = fixture.save(rows);
  EXPECT_TRUE(outcome.notes.empty()) << outcome.notes.front();
  ASSERT_EQ(outcome.newSlips.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i][1] + " " + rows[i][2]);
    const std::string text = fixture.slips.read(outcome.newSlips[i]);
    EXPECT_NE(text.find("投注项目：" + rows[i][1] + "→" + rows[i][2] + "\r\n"), std::string::npos);
    const long long count = std::stoll(rows[i][4]);
    EXPECT_EQ(slipCount(text), count);
    expectCandidateNumbers(sortedSlipNumbers(text), rows[i][1].starts_with("●"), count);
  }
}

}  // namespace
}  // namespace tolvane
