/*
 * Runs parseOmissionCount over a table of texts: blanks are dropped, the leading number is
 * rounded, and a text without a number or with one outside the int range gives 0.
 */
#include "stats/omission_count.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

TEST(OmissionCount, ReadsTheLeadingNumber) {
  // Reading stops at a second point, so 1.5.7 counts as 1.5 and rounds to 2.
  const struct {
    const char* text;
    int value;
  } cases[] = {
      {"1", 1},
      {"", 0},
      {"abc", 0},
      {"  12  ", 12},
      {"1 2", 12},  // blanks anywhere are ignored
      {"10次", 10},
      {"-3", -3},
      {"+4", 4},
      {"2.5", 2},  // halves to even
      {"3.5", 4},
      {"-2.5", -2},
      {"2.51", 3},
      {"2.4999", 2},
      {"0.5", 0},
      {".6", 1},
      {"1.5.7", 2},
      {"-", 0},
      {"2147483647", 2147483647},
      {"2147483647.4", 2147483647},
      {"2147483647.5", 0},  // rounds to 2^31: outside the range
      {"2147483648", 0},
      {"-2147483648", -2147483648},
      {"-2147483649", 0},
      {"99999999999999999999", 0},
      {"000000000000000000007", 7},
  };
  for (const auto& c : cases) EXPECT_EQ(parseOmissionCount(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace tolvane
