/*
 * Checks that elapsedText splits a duration, or the time between two points, into hours, minutes,
 * seconds and milliseconds, keeping parts that are zero.
 */
#include "files/elapsed_text.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

using std::chrono::milliseconds;

TEST(ElapsedText, Formats) {
  EXPECT_EQ(elapsedText(milliseconds(1500)), "0 小时 0 分 1 秒 500 毫秒");
  EXPECT_EQ(elapsedText(milliseconds(3600000 + 5 * 60000 + 7250)), "1 小时 5 分 7 秒 250 毫秒");
  EXPECT_EQ(elapsedText(milliseconds(0)), "0 小时 0 分 0 秒 0 毫秒");
  const auto start = std::chrono::steady_clock::time_point{};
  // 61001 ms is 60000 + 1000 + 1.
  EXPECT_EQ(elapsedText(start, start + milliseconds(61001)), "0 小时 1 分 1 秒 1 毫秒");
}

}  // namespace
}  // namespace tolvane
