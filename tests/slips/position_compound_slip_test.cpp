/*
 * Checks how a slip is built from one digit set per position of a three-digit number. The first
 * test covers the question asked beforehand, whether the sets are worth a slip at all. The others
 * run the maker against a temporary folder and follow one request through its outcome, the list
 * entry and the file read back, including a repeat and refused input.
 */
#include "slips/position_compound_slip.h"

#include <gtest/gtest.h>

#include "slip_test_support.h"
#include "slips/slip_file_reader.h"

namespace tolvane {
namespace {

TEST(PositionCompound, WhenASlipIsWanted) {
  // The full digit set in all three positions narrows nothing down, so no slip is wanted.
  EXPECT_FALSE(wantsPositionCompoundSlip({"0123456789", "0123456789", "0123456789"}));
  EXPECT_TRUE(wantsPositionCompoundSlip({"13", "0123456789", "0123456789"}));
  // Ten digits in another order still count as a choice, so the sets are compared as text and not
  // by content.
  EXPECT_TRUE(wantsPositionCompoundSlip({"9876543210", "0123456789", "0123456789"}));
  EXPECT_FALSE(wantsPositionCompoundSlip({"", "0123456789", "0123456789"}));
}

TEST(PositionCompound, SlipFileAndList) {
  testing::SlipFolder slips;
  SlipList list({"x"});
  const PositionDigits digits{"13", "0123456789", "0123456789"};
  const Outcome outcome =
      makePositionCompoundSlip(list, slips.folder, "2026299", digits, testing::kTestAuthor);
  ASSERT_FALSE(outcome.refused) << outcome.message;
  const std::string name = "2026299期●定位复式13-0123456789-0123456789";
  EXPECT_EQ(outcome.newSlips, std::vector<std::string>{name});
  EXPECT_EQ(list.names(), (std::vector<std::string>{"x", name}));
  EXPECT_EQ(list.current(), 1u);
  const std::string text = slips.read(name);
  EXPECT_NE(text.find("投注项目：定位复式13-0123456789-0123456789\r\n投注方式：直选\r\n"
                      "投注金额：200注×2元/注=400元\r\n"),
            std::string::npos);
  const auto numbers = slipNumbers(text);
  // Two hundreds digits times ten tens times ten units gives 200 numbers, from 100 to 399, at 2元
  // each.
  ASSERT_EQ(numbers.size(), 200u);
  EXPECT_EQ(numbers.front(), "100");
  EXPECT_EQ(numbers.back(), "399");

  // Made again: the file is replaced and the entry not duplicated.
  makePositionCompoundSlip(list, slips.folder, "2026299", digits, testing::kTestAuthor);
  EXPECT_EQ(list.size(), 2u);
}

TEST(PositionCompound, Refusals) {
  testing::SlipFolder slips;
  SlipList list;
  // A non-digit in one position, or an empty position, refuses the whole slip and leaves the list
  // without an entry.
  EXPECT_TRUE(
      makePositionCompoundSlip(list, slips.folder, "2026299", {"1a", "2", "3"}, {}).refused);
  EXPECT_TRUE(makePositionCompoundSlip(list, slips.folder, "2026299", {"", "2", "3"}, {}).refused);
  EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace tolvane
