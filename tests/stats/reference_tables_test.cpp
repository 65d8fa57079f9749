/*
 * Looks up single entries of the fixed count tables and compares them with known values. The calls
 * share no state, so each expectation stands alone. Most counts are out of the 1000 numbers from
 * 000 to 999 and can be worked out by hand. Keys outside a table give an empty string or 0 rather
 * than an error.
 */
#include "stats/reference_tables.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

TEST(CompoundTable, DigitSetLists) {
  EXPECT_EQ(CompoundTable("复式", 1), "0123456789");
  EXPECT_EQ(CompoundTable("复式", 10), "0123456789");
  EXPECT_EQ(CompoundTable("复式", 2),
            "010203040506070809121314151617181923242526272829343536373839454647484956575859676869"
            "787989");
  const std::string three = CompoundTable("复式", 3);
  ASSERT_EQ(three.size(), 360u);
  EXPECT_EQ(three.front(), '0');
  EXPECT_EQ(three.back(), '9');
  const int sets[] = {0, 10, 45, 120, 210, 252, 210, 120, 45, 10};
  // The sets are joined without separators, so the length is the number of sets times n: 210 sets
  // of 4 digits make 840 characters.
  for (int n = 2; n <= 9; ++n) EXPECT_EQ(CompoundTable("复式", n).size(), size_t(sets[n] * n));
  EXPECT_EQ(CompoundTable("复式", 4).substr(0, 12), "012301240125");
  EXPECT_EQ(CompoundTable("复式", 0), "");
  EXPECT_EQ(CompoundTable("复式", 11), "");
  EXPECT_EQ(CompoundTable("other", 3), "");
}

TEST(CompoundTable, BankerTowCounts) {
  const char* expected[] = {"7", "19", "37", "61", "91", "127", "169", "217", "271"};
  // The value is (l + 1)^3 - l^3, the numbers that contain one fixed digit and otherwise use l
  // more: l = 2 gives 27 - 8 = 19.
  for (int l = 1; l <= 9; ++l) EXPECT_EQ(CompoundTable("注数", 10 + l), expected[l - 1]);
  const char* two[] = {"12", "18", "24", "30", "36", "42", "48", "54"};
  // With two fixed digits the value is 6 * (l + 1), so l = 1 gives 12.
  for (int l = 1; l <= 8; ++l) EXPECT_EQ(CompoundTable("注数", 20 + l), two[l - 1]);
  EXPECT_EQ(CompoundTable("注数", 10), "");
  EXPECT_EQ(CompoundTable("注数", 29), "");
  EXPECT_EQ(CompoundTable("注数", 31), "");
}

TEST(PresenceCount, TellingRows) {
  struct Row {
    int i, m, n, count;
  };
  // A count covers the numbers holding m to n different digits out of i given ones: 2, 0, 1 gives
  // 1000 - 54 = 946. A range that takes in all numbers, such as 1, 0, 1, has no entry and gives 0.
  const Row rows[] = {{1, 0, 0, 729}, {1, 1, 1, 271}, {2, 0, 1, 946}, {2, 2, 2, 54}, {3, 0, 0, 343},
                      {3, 3, 3, 6},   {4, 1, 2, 760}, {5, 2, 3, 420}, {8, 0, 0, 8},  {8, 3, 3, 336},
                      {1, 0, 1, 0},   {9, 0, 0, 0},   {3, 0, 3, 0},   {2, 0, 2, 0}};
  for (const Row& r : rows) {
    EXPECT_EQ(PresenceCount(r.i, r.m, r.n), r.count) << r.i << r.m << r.n;
  }
}

TEST(PresenceCount, HoldsExactly61Keys) {
  int keys = 0;
  for (int i = 0; i <= 9; ++i)
    for (int m = 0; m <= 3; ++m)
      for (int n = 0; n <= 3; ++n) keys += PresenceCount(i, m, n) > 0 ? 1 : 0;
  EXPECT_EQ(keys, 61);
}

TEST(WindowHitCount, Table) {
  // Hits are counted by place here, so a repeated digit counts twice: one digit hits exactly once
  // in 3 * 9 * 9 = 243 numbers. The last two rows are sums of earlier ones, as in 243 + 27 = 270.
  const int rows[6][9] = {
      {729, 512, 343, 216, 125, 64, 27, 8, 1},       {243, 384, 441, 432, 375, 288, 189, 96, 27},
      {27, 96, 189, 288, 375, 432, 441, 384, 243},   {1, 8, 27, 64, 125, 216, 343, 512, 729},
      {270, 480, 630, 720, 750, 720, 630, 480, 270}, {28, 104, 216, 352, 500, 648, 784, 896, 972}};
  const char* hits[6] = {"00", "11", "22", "33", "12", "23"};
  for (int h = 0; h < 6; ++h)
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(WindowHitCount(i, hits[h]), rows[h][i - 1]);
}

TEST(SumRemainderTable, TellingRows) {
  // Entry k counts the numbers with remainder k, and each list adds up to 1000 even for two
  // digits.
  EXPECT_EQ(SumRemainderTable("和除10", 2), "100|100|100|100|100|100|100|100|100|100|");
  EXPECT_EQ(SumRemainderTable("和除10", 3), "100|100|100|100|100|100|100|100|100|100|");
  EXPECT_EQ(SumRemainderTable("和除11", 2), "90|90|90|90|90|90|90|90|90|100|90|");
  EXPECT_EQ(SumRemainderTable("和除11", 3), "91|91|91|91|91|91|91|91|90|91|91|");
  EXPECT_EQ(SumRemainderTable("和除30", 3),
            "1|3|6|10|15|21|28|36|45|55|63|69|73|75|75|73|69|63|55|45|36|28|21|15|10|6|3|1|0|0|");
  const std::string twenty = SumRemainderTable("和除20", 2);
  // Two digits add up to 18 at most, so remainder 19 is impossible, yet its 0 stays in the list.
  EXPECT_EQ(twenty.substr(twenty.size() - 3), "|0|");
  EXPECT_EQ(SumRemainderTable("和除9", 2), "");
  EXPECT_EQ(SumRemainderTable("和除31", 2), "");
  EXPECT_EQ(SumRemainderTable("和除10", 1), "");
  EXPECT_EQ(SumRemainderTable("除10", 2), "");
}

TEST(ModSumTable, TellingRows) {
  // The list has 3 * (2 - 1) + 1 = 4 entries for two digits as well, though two remainders cannot
  // reach a sum of 3; hence the closing 0.
  EXPECT_EQ(ModSumTable(2, 2), "250|500|250|0|");
  EXPECT_EQ(ModSumTable(2, 3), "125|375|375|125|");
  EXPECT_EQ(ModSumTable(5, 3), "8|24|48|80|120|144|152|144|120|80|48|24|8|");
  EXPECT_EQ(ModSumTable(3, 2), "160|240|330|180|90|0|0|");
  EXPECT_EQ(ModSumTable(1, 2), "");
  EXPECT_EQ(ModSumTable(10, 3), "");
  EXPECT_EQ(ModSumTable(4, 4), "");
}

}  // namespace
}  // namespace tolvane
