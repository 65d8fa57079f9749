/*
 * Converts straight slips to group slips and back, from single numbers up to whole files. Going to
 * group sorts each number's digits and merges duplicates; going to straight expands a number into
 * its permutations. For a list, the checked slips of the matching kind are read, converted,
 * written under the name with the mark swapped, and appended. Because a way back can land on an
 * existing slip's name, the last test follows the question asked before such a file is replaced.
 */
#include "slips/slip_conversion.h"

#include <gtest/gtest.h>

#include "slip_test_support.h"
#include "slips/slip_file_reader.h"

namespace tolvane {
namespace {

using Numbers = std::vector<std::string>;

TEST(ConvertNumbers, BothDirections) {
  // Both numbers sort to 123, so two straight numbers become one group number.
  EXPECT_EQ(convertNumbers({"123", "321"}, SlipConversion::StraightToGroup), Numbers{"123"});
  // Three equal digits have no group form, so the result is empty and not 777.
  EXPECT_EQ(convertNumbers({"777"}, SlipConversion::StraightToGroup), Numbers{});
  // A pair gives three orders and three different digits give six, listed in ascending order.
  EXPECT_EQ(convertNumbers({"112"}, SlipConversion::GroupToStraight),
            (Numbers{"112", "121", "211"}));
  EXPECT_EQ(convertNumbers({"123"}, SlipConversion::GroupToStraight),
            (Numbers{"123", "132", "213", "231", "312", "321"}));
}

TEST(ConvertedName, MarksSwapped) {
  EXPECT_EQ(convertedSlipName("2026299期●定位复式13-0123456789-0123456789",
                              SlipConversion::StraightToGroup),
            "2026299期◎定位复式13-0123456789-0123456789");
  EXPECT_EQ(convertedSlipName("2026299期◎对子→77", SlipConversion::GroupToStraight),
            "2026299期●对子→77");
}

TEST(ConvertSlips, WritesListsAndSkips) {
  testing::SlipFolder slips;
  slips.writeSlip("2026299期●跨度→2", {"123", "321"});
  slips.writeSlip("2026299期●豹子→777", {"777"});
  slips.writeSlip("2026299期◎对子→11", {"112"});
  // Covers each way a checked slip can drop out: 777 converts to nothing, the third slip is
  // already a group slip, and the last has no file. None of them turns the outcome into a refusal.
  SlipList list({"2026299期●跨度→2", "2026299期●豹子→777", "2026299期◎对子→11", "2026299期●gone"});
  list.checkAll();
  list.setCurrent(2);
  Outcome outcome =
      convertSlips(list, slips.folder, SlipConversion::StraightToGroup, testing::kTestAuthor);
  EXPECT_FALSE(outcome.refused);
  EXPECT_EQ(outcome.cue, SoundCue::Ok);
  EXPECT_EQ(outcome.newSlips, Numbers{"2026299期◎跨度→2"});
  EXPECT_EQ(list.size(), 5u);
  // The new slip goes to the end, at index 4, unchecked, and the current entry stays where the
  // user left it.
  EXPECT_EQ(list.current(), 2u);
  EXPECT_FALSE(list.entry(4).checked);
  const std::string text = slips.read("2026299期◎跨度→2");
  // The amount is worked out from the converted numbers: two straight numbers became one, so 1注
  // and 2元.
  EXPECT_EQ(
      text.substr(0, text.find("投单制作")),
      "==============================\r\n投注彩种：中国福利彩票3D\r\n投注期号：第2026299期\r\n"
      "投注项目：◎跨度→2\r\n投注方式：组选\r\n投注金额：1注×2元/注=2元\r\n");
  EXPECT_EQ(slipNumbers(text), Numbers{"123"});

  // Twice: the same file, one entry.
  convertSlips(list, slips.folder, SlipConversion::StraightToGroup, testing::kTestAuthor);
  EXPECT_EQ(list.size(), 5u);

  SlipList groups({"2026299期◎对子→11"});
  groups.checkAll();
  outcome =
      convertSlips(groups, slips.folder, SlipConversion::GroupToStraight, testing::kTestAuthor);
  EXPECT_EQ(outcome.newSlips, Numbers{"2026299期●对子→11"});
  EXPECT_EQ(slipNumbers(slips.read("2026299期●对子→11")), (Numbers{"112", "121", "211"}));
  EXPECT_NE(slips.read("2026299期●对子→11").find("投注方式：直选\r\n投注金额：3注"),
            std::string::npos);

  // Nothing here fits the direction, yet this is no refusal: something was checked, so the run
  // ends normally without new slips.
  SlipList wrongKind({"2026299期◎对子→11"});
  wrongKind.checkAll();
  outcome =
      convertSlips(wrongKind, slips.folder, SlipConversion::StraightToGroup, testing::kTestAuthor);
  EXPECT_FALSE(outcome.refused);
  EXPECT_EQ(outcome.cue, SoundCue::Ok);
  EXPECT_TRUE(outcome.newSlips.empty());

  // With no slip checked at all the user gets a message, unlike the run above that merely found
  // nothing to convert.
  SlipList unchecked({"2026299期●跨度→2"});
  outcome =
      convertSlips(unchecked, slips.folder, SlipConversion::StraightToGroup, testing::kTestAuthor);
  EXPECT_TRUE(outcome.refused);
  EXPECT_EQ(outcome.message, "您至少要勾选一份投注单！");
}

TEST(ConvertSlips, AsksBeforeReplacingASlipThatIsNotTheSameConversion) {
  testing::SlipFolder slips;
  // A pattern slip converted to group and back: the way back lands on the
  // pattern slip's own name.
  const std::string pattern = "2026299期●跨度→2";
  const std::string group = "2026299期◎跨度→2";
  slips.writeSlip(pattern, {"123", "321"});
  const std::string original = slips.read(pattern);
  SlipList list({pattern});
  list.checkAll();
  std::vector<std::string> questions;
  // Builds a reply callback that records each question and gives a fixed answer. The callbacks
  // hold a reference to questions, which therefore has to outlive them; the answer itself is
  // copied.
  const auto answer = [&questions](bool replace) {
    return [&questions, replace](const std::string& question) {
      questions.push_back(question);
      return replace;
    };
  };
  // The first conversion and its remake replace nothing of the user's.
  ASSERT_EQ(convertSlips(list, slips.folder, SlipConversion::StraightToGroup, testing::kTestAuthor,
                         answer(false))
                .newSlips,
            Numbers{group});
  // Another author and date change the text of the file, but it is still the same conversion of
  // the same slip, so it is replaced without a question.
  ASSERT_EQ(convertSlips(list, slips.folder, SlipConversion::StraightToGroup,
                         SlipAuthor{"别人", "2026/3/2"}, answer(false))
                .newSlips,
            Numbers{group});
  EXPECT_TRUE(questions.empty());

  SlipList groups({group});
  groups.checkAll();
  // No: the pattern slip stays as it was.
  Outcome outcome = convertSlips(groups, slips.folder, SlipConversion::GroupToStraight,
                                 testing::kTestAuthor, answer(false));
  EXPECT_EQ(questions, Numbers{"投注单“2026299期●跨度→2”已存在，要替换吗？"});
  EXPECT_TRUE(outcome.newSlips.empty());
  EXPECT_EQ(outcome.cue, SoundCue::Ok);
  EXPECT_EQ(slips.read(pattern), original);
  // Nobody to ask: kept as well.
  outcome =
      convertSlips(groups, slips.folder, SlipConversion::GroupToStraight, testing::kTestAuthor);
  EXPECT_TRUE(outcome.newSlips.empty());
  EXPECT_EQ(slips.read(pattern), original);
  // Yes: replaced.
  outcome = convertSlips(groups, slips.folder, SlipConversion::GroupToStraight,
                         testing::kTestAuthor, answer(true));
  EXPECT_EQ(outcome.newSlips, Numbers{pattern});
  // The rule line at the very start shows that the converted text was written, as that layout has
  // no title line above it.
  EXPECT_EQ(slips.read(pattern).rfind("==============================\r\n", 0), 0u);
}

}  // namespace
}  // namespace tolvane
