/*
 * Combines several checked slips into one by counting, for each candidate number, how many of the
 * slips contain it, and keeping those whose count lies in the range the user typed. Preparation
 * checks the selection and supplies the question; the run repeats those checks, reads the files,
 * filters, and writes a new numbered slip that joins the list. The tests follow this path through
 * normal runs, silent ends, refusals, cancelling and the exact layout of the result.
 */
#include "slips/slip_optimiser.h"

#include <gtest/gtest.h>

#include "slip_test_support.h"
#include "slips/slip_file_reader.h"

namespace tolvane {
namespace {

struct OptimiseFixture {
  testing::SlipFolder slips;
  SlipList list;

  // An empty optional stands for a question the user dismissed, as opposed to an answer that
  // cannot be used.
  Outcome run(const std::optional<std::string>& answer) {
    return optimiseSlips(list, slips.folder, {answer, "2026299", testing::kTestAuthor});
  }
};

// The overlaps give each hit count at least one number: 001, 004 and 005 are in one slip, 002 is
// in two and 003 is in all three.
void addThreeStraightSlips(OptimiseFixture& fixture) {
  fixture.slips.writeSlip("2026299期●甲", {"001", "002", "003"});
  fixture.slips.writeSlip("2026299期●乙", {"002", "003", "004"});
  fixture.slips.writeSlip("2026299期●丙", {"003", "005"});
  fixture.list = SlipList({"2026299期●甲", "2026299期●乙", "2026299期●丙"});
  fixture.list.checkAll();
}

TEST(Optimise, KeepsNumbersInTheRangeAndWritesTheFile) {
  OptimiseFixture fixture;
  addThreeStraightSlips(fixture);
  const Result<RangeQuestion> preparation = prepareOptimise(fixture.list);
  ASSERT_TRUE(preparation.ok()) << preparation.message();
  // The suggested range is the number of checked slips on both sides, meaning that all of them
  // hit.
  EXPECT_EQ(preparation->defaultAnswer, "3-3");
  EXPECT_EQ(preparation->title, "请输入容错范围");
  EXPECT_EQ(preparation->prompt,
            "在你选定的3份投注单中，你认为有几个投注单命中了开奖号码？请输入具体数据，以“-”分隔。");

  // Two or three hits leave 002 and 003.
  const Outcome outcome = fixture.run("2-3");
  ASSERT_FALSE(outcome.refused) << outcome.message;
  EXPECT_EQ(outcome.cue, SoundCue::Ok);
  ASSERT_EQ(outcome.newSlips, std::vector<std::string>{"2026299期●优选单-1"});
  EXPECT_EQ(fixture.list.size(), 4u);
  EXPECT_EQ(fixture.list.current(), 3u);
  const std::string text = fixture.slips.read("2026299期●优选单-1");
  EXPECT_EQ(slipNumbers(text), (std::vector<std::string>{"002", "003"}));
  // The first amount adds up the source slips, 3 + 3 + 2 = 8, and the second counts what was kept.
  // Project names appear without their issue, and the rows are 41 characters wide.
  const std::string expectedHead =
      "==============================\r\n投注彩种：中国福利彩票3D\r\n投注期号：第2026299期\r\n"
      "投注项目：3个组合项目2-3，分别为：\r\n          ●甲\r\n          ●乙\r\n          ●丙\r\n"
      "总计需投：8注×2元/注=16元\r\n实际投注：2注×2元/注=4元\r\n投注方式：直选\r\n"
      "投单制作：张三\r\n技术支持：中国福利彩票3DTolvane\r\n制单时间：2026/12/15\r\n"
      "==============================\r\n002" +
      std::string(38, ' ') + "\r\n003" + std::string(38, ' ') + "\r\n" + std::string(41, ' ') +
      "\r\n";
  EXPECT_EQ(text.substr(0, expectedHead.size()), expectedHead);
  EXPECT_EQ(slipCount(text), 2);

  // The next one takes the first free number, filling gaps first.
  EXPECT_EQ(fixture.run("3-3").newSlips, std::vector<std::string>{"2026299期●优选单-2"});
  // The file is removed but its list entry stays, so the free name is found by looking at the
  // folder and not at the list.
  std::filesystem::remove(fixture.slips.folder.slipFile("2026299期●优选单-1"));
  EXPECT_EQ(fixture.run("1-1").newSlips, std::vector<std::string>{"2026299期●优选单-1"});
}

TEST(Optimise, RefusalsAndSilentEnds) {
  OptimiseFixture fixture;
  addThreeStraightSlips(fixture);
  // A dismissed question and an answer without the dash both end without message, sound or new
  // slip.
  for (const std::optional<std::string>& answer :
       {std::optional<std::string>(), std::optional<std::string>("23")}) {
    const Outcome outcome = fixture.run(answer);
    EXPECT_TRUE(outcome.message.empty());
    EXPECT_EQ(outcome.cue, SoundCue::None);
    EXPECT_TRUE(outcome.newSlips.empty());
  }
  // Three slips cannot give four hits, so no number fits. The range was readable, which is why
  // this ends with a message and not silently.
  Outcome outcome = fixture.run("4-9");
  EXPECT_TRUE(outcome.refused);
  EXPECT_EQ(outcome.message, "对不起，没有号码符合您的 4-9 容错要求，请重新指定！");
  EXPECT_EQ(fixture.list.size(), 3u);

  fixture.slips.writeSlip("2026299期◎丁", {"012"});
  fixture.list.addOrSelect("2026299期◎丁");
  // An added slip starts unchecked, so it has to be checked to make the selection mixed.
  fixture.list.setChecked(3, true);
  const std::string mixed =
      "在您勾选的4个投注单中，既有直选单，又有组选单，不能进行优化处理，请重新勾选。";
  EXPECT_EQ(prepareOptimise(fixture.list).message(), mixed);
  // The run makes the same check itself and does not rely on the preparation having been called.
  EXPECT_EQ(fixture.run("1-1").message, mixed);
  // Whatever the order: the group slip first.
  SlipList reversed({"2026299期◎丁", "2026299期●甲"});
  reversed.checkAll();
  EXPECT_EQ(prepareOptimise(reversed).message(),
            "在您勾选的2个投注单中，既有直选单，又有组选单，不能进行优化处理，请重新勾选。");

  SlipList none({"2026299期●甲"});
  EXPECT_EQ(prepareOptimise(none).message(), "你至少要选择一份投单！");
  EXPECT_EQ(optimiseSlips(none, fixture.slips.folder, {"1-1", "2026299", {}}).message,
            "你至少要选择一份投单！");
}

TEST(Optimise, AStoppedOptimisationWritesNothingAndSaysNothing) {
  OptimiseFixture fixture;
  addThreeStraightSlips(fixture);
  std::vector<int> stages;
  OptimiseRequest request{"1-3", "2026299", testing::kTestAuthor};
  // Cancelling takes effect as soon as any progress was reported, so the work starts and is then
  // stopped midway.
  request.control.cancelled = [&stages] { return !stages.empty(); };
  request.control.progress = [&stages](int stage, int) { stages.push_back(stage); };
  const Outcome outcome = optimiseSlips(fixture.list, fixture.slips.folder, request);
  EXPECT_TRUE(outcome.refused);
  EXPECT_EQ(outcome.cue, SoundCue::None);
  EXPECT_TRUE(outcome.message.empty());
  // Stage 2 is still reported after the request to stop, but nothing later is, and no slip is
  // written or listed.
  EXPECT_EQ(stages, (std::vector<int>{1, 2}));
  EXPECT_EQ(fixture.list.size(), 3u);
  // No optimised slip was written: the first name is still free.
  EXPECT_EQ(freeOptimisedSlipName(fixture.slips.folder, "2026299", "●"), "2026299期●优选单-1");
}

TEST(Optimise, ACountBeyondAnyRealSlipIsRefused) {
  OptimiseFixture fixture;
  addThreeStraightSlips(fixture);
  // A hand-edited amount line that would overflow the total.
  std::string text = fixture.slips.read("2026299期●乙");
  // Replaces the leading 3 with the largest signed 64-bit value, so adding the count of any other
  // slip would overflow. The refusal names the slip concerned.
  text.replace(text.find("3注×2元"), 1, "9223372036854775807");
  writeTextFileAtomically(fixture.slips.folder.slipFile("2026299期●乙"), text);
  const Outcome outcome = fixture.run("1-3");
  EXPECT_TRUE(outcome.refused);
  EXPECT_NE(outcome.message.find("2026299期●乙"), std::string::npos);
  EXPECT_EQ(fixture.list.size(), 3u);
}

TEST(Optimise, GroupSlipsComplementAndMissingFiles) {
  OptimiseFixture fixture;
  fixture.slips.writeSlip("2026299期◎甲", {"012", "001"});
  // The second slip has no file. It still counts as one of the two projects in the header but adds
  // no numbers and nothing to the total, which stays at 2注.
  fixture.list = SlipList({"2026299期◎甲", "2026299期◎gone"});
  fixture.list.checkAll();
  // A range of zero keeps the numbers that are in none of the slips.
  const Outcome outcome = fixture.run("0-0");
  ASSERT_EQ(outcome.newSlips, std::vector<std::string>{"2026299期◎优选单-1"});
  const std::string text = fixture.slips.read("2026299期◎优选单-1");
  const auto numbers = slipNumbers(text);
  // There are 120 group numbers with three different digits and 90 with a pair. Without 012 and
  // 001, 208 of the 210 remain.
  ASSERT_EQ(numbers.size(), 208u);
  EXPECT_EQ(numbers.front(), "013");
  // Distinct-type numbers come first: 789 closes them in the third block,
  // one line above 002.
  const std::string section = slipNumberSection(text);
  // With 012 gone, 789 is number 119, at index 118: two full blocks of fifty, then 18, which is
  // column 3, row 3. A row takes 41 characters plus the line break, 43 in all, a block adds 2 for
  // its empty line, and column 3 starts at 3 × 4 = 12.
  EXPECT_EQ(section.find("789"), 2 * (5 * 43 + 2) + 3 * 43 + 12);
  EXPECT_EQ(section.find("002"), 2 * (5 * 43 + 2) + 4 * 43 + 12);
  EXPECT_NE(text.find("投注项目：2个组合项目0-0，分别为：\r\n          ◎甲\r\n          "
                      "◎gone\r\n总计需投：2注"),
            std::string::npos);
  EXPECT_NE(text.find("投注方式：组选"), std::string::npos);
  // A further optimisation reads the count of an optimised slip.
  fixture.list = SlipList({"2026299期◎优选单-1"});
  fixture.list.checkAll();
  fixture.run("1-1");
  // The total of 208 comes from the first optimised slip's header, so optimised slips can be
  // optimised again.
  EXPECT_NE(fixture.slips.read("2026299期◎优选单-2").find("总计需投：208注"), std::string::npos);
}

}  // namespace
}  // namespace tolvane
