/*
 * Reads slip texts back: the numbers, the stated count and the kind, the last from the mark in the
 * name. Two sample slips, a pattern slip and an optimised one, show that one reader serves both
 * header layouts.
 */
#include "slips/slip_file_reader.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

const char* const kPatternSlip =
    "中国福利彩票3D投注单\r\n==============================\r\n投注彩种：中国福利彩票3D\r\n"
    "投注期号：第2026299期\r\n投注项目：●豹子→777\r\n投注方式：直选\r\n"
    "投注金额：1注×2元/注=2元\r\n投单制作：张三\r\n技术支持：中国福利彩票3DTolvane\r\n"
    "制单时间：2026-12-15\r\n==============================\r\n"
    "777                                     \r\n\r\n";

// The header lists its source slips and has no 投注金额 line, so the count has to come from the 注
// lines.
const char* const kOptimisedSlip =
    "==============================\r\n投注彩种：中国福利彩票3D\r\n投注期号：第2026299期\r\n"
    "投注项目：2个组合项目1-2，分别为：\r\n          ●豹子→777\r\n"
    "总计需投：2注×2元/注=4元\r\n实际投注：2注×2元/注=4元\r\n投注方式：直选\r\n"
    "==============================\r\n"
    "111 777                                  \r\n\r\n";

TEST(SlipFileReader, ReadsNumbersAndCount) {
  EXPECT_EQ(slipNumbers(kPatternSlip), (std::vector<std::string>{"777"}));
  EXPECT_EQ(slipCount(kPatternSlip), 1);
  // The section starts right after the second rule line, so digits in the header, such as the 777
  // in the project line, are not read as numbers.
  EXPECT_EQ(slipNumberSection(kPatternSlip).substr(0, 3), "777");
}

TEST(SlipFileReader, OptimisedSlipCountsWhatItHolds) {
  EXPECT_EQ(slipCount(kOptimisedSlip), 2);
  EXPECT_EQ(slipNumbers(kOptimisedSlip), (std::vector<std::string>{"111", "777"}));
}

TEST(SlipFileReader, NoCountLine) {
  EXPECT_EQ(slipCount("nothing here"), std::nullopt);
  // The label alone is not enough: without digits before 注 there is no count, which is kept apart
  // from a count of zero.
  EXPECT_EQ(slipCount("投注金额：x注"), std::nullopt);
}

TEST(SlipFileReader, NameRules) {
  EXPECT_TRUE(isGroupSlipName("2026299期◎顺子→012"));
  EXPECT_FALSE(isGroupSlipName("2026299期●豹子→777"));
}

}  // namespace
}  // namespace tolvane
