#include "stats/random_regrouping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "files/ini_store.h"
#include "support/temp_folder.h"

namespace tolvane {
namespace {

bool isGroupingValue(const std::string& value) {
  if (value.size() != 32 || value[10] != '-' || value[21] != '-') return false;
  for (int part = 0; part < 3; ++part) {
    std::string digits = value.substr(static_cast<size_t>(part) * 11, 10);
    std::sort(digits.begin(), digits.end());
    if (digits != "0123456789") return false;
  }
  return true;
}

TEST(RandomRegrouping, WritesTenPermutationTriples) {
  testing::TempFolder folder;
  const auto settings = folder / "sz.ini";
  ASSERT_TRUE(随机分组(settings));
  std::vector<std::string> first;
  for (int r = 1; r <= 10; ++r) {
    const std::string value = readIniValue("s", "随" + std::to_string(r), settings);
    EXPECT_TRUE(isGroupingValue(value)) << value;
    first.push_back(value);
  }
  ASSERT_TRUE(随机分组(settings));
  EXPECT_NE(readIniValue("s", "随1", settings) + readIniValue("s", "随2", settings),
            first[0] + first[1]);
}

// Every digit lands in every place about equally often: a biased pick (such
// as a modulo of a small random range) shows up here.
TEST(RandomRegrouping, PermutationsAreUniform) {
  std::mt19937_64 generator(12345);
  std::map<std::pair<int, char>, int> counts;
  const int rounds = 20000;
  for (int i = 0; i < rounds; ++i) {
    const std::string value = makeRandomGrouping(generator);
    for (int place = 0; place < 10; ++place) ++counts[{place, value[static_cast<size_t>(place)]}];
  }
  for (const auto& [key, count] : counts) {
    EXPECT_NEAR(count, rounds / 10, rounds / 10 * 0.1) << key.first << key.second;
  }
}

TEST(RandomRegrouping, FailedWriteIsReported) {
  testing::TempFolder folder;
  EXPECT_FALSE(随机分组(folder / "missing" / "sz.ini"));
}

}  // namespace
}  // namespace tolvane
