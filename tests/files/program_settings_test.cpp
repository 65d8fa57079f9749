/*
 * Checks how typed settings are read from text already parsed in memory, and how positions and
 * placements are turned back into text. Each test builds a Settings from one or two lines in
 * section [s] and passes it to the reader for that kind of value. Input that a reader cannot use
 * must yield a fallback, an empty optional or an empty string.
 */
#include "files/program_settings.h"

#include <gtest/gtest.h>

#include "files/program_folder.h"

namespace tolvane {
namespace {

Settings settingsWith(const std::string& line) {
  return Settings::read(ProgramFolder("folder"), [&](const std::filesystem::path& path) {
    IniFileRead read;
    // Only sz.ini gets content; a read of another path returns a default IniFileRead. A line may
    // contain its own CRLF to supply several keys.
    if (path.filename() == "sz.ini") read.document = IniDocument::parse("[s]\r\n" + line + "\r\n");
    return read;
  });
}

TEST(ProgramSettings, WholeSettingsFallBackAndNameValuesOutOfRange) {
  // Text without a number falls back to 18 silently, while a number out of range also reports a
  // problem. The twenty-digit value exceeds even int64, yet must be reported as too large.
  const struct {
    const char* line;
    std::int64_t value;
    const char* problem;  // a part of the message, "" for none
  } cases[] = {
      {"kx=25", 25, ""},
      {"kx= 7 名", 7, ""},
      {"other=1", 18, ""},  // missing
      {"kx=", 18, ""},
      {"kx=abc", 18, ""},
      {"kx=99999999999999999999", 18,
       "设置“kx”（快速选定的名次）的值“99999999999999999999”太大，最大为 100000"},
      {"kx=-5", 18, "太小，最小为 0"},
  };
  for (const auto& c : cases) {
    const WholeSettingValue read = readWholeSetting(settingsWith(c.line), settings::kQuickSelect);
    EXPECT_EQ(read.value, c.value) << c.line;
    if (*c.problem == '\0') {
      EXPECT_EQ(read.problem, "") << c.line;
    } else {
      EXPECT_NE(read.problem.find(c.problem), std::string::npos) << read.problem;
    }
  }
}

TEST(ProgramSettings, PositionsNeedTwoNumbersInRange) {
  EXPECT_EQ(readPanelPosition(settingsWith("jh=5160|2670"), settings::kPlanPanel)->left, 5160);
  EXPECT_FALSE(readPanelPosition(settingsWith("jh=5160"), settings::kPlanPanel));
  EXPECT_FALSE(readPanelPosition(settingsWith("jh=99999999999999999999|1"), settings::kPlanPanel));
  EXPECT_EQ(panelPositionText({-30, 400}), "-30|400");

  const auto placement = readWindowPlacement(settingsWith("w=0|10|20|30000|20000"));
  ASSERT_TRUE(placement);
  EXPECT_EQ(placement->state, 0);
  EXPECT_EQ(placement->geometry, (std::array<int, 4>{10, 20, 30000, 20000}));
  EXPECT_FALSE(readWindowPlacement(settingsWith("w=2")));
  // The last number does not fit an int, so the geometry is dropped but the placement itself
  // remains.
  EXPECT_FALSE(readWindowPlacement(settingsWith("w=0|1|2|3|99999999999999"))->geometry);
  EXPECT_EQ(windowPlacementText(2, {1, 2, 3, 4}), "2|1|2|3|4");
}

TEST(ProgramSettings, RandomGroupingsMustBeThreeOrdersOfTheDigits) {
  EXPECT_TRUE(isRandomGroupingText("3907512846-1283406975-6025718439"));
  // In order: empty, last group one digit short, last group with 3 twice and no 9, a wrong
  // separator, and a replacement character where two digits stood.
  for (const char* damaged :
       {"", "3907512846-1283406975-602571843", "3907512846-1283406975-6025718433",
        "3907512846+1283406975-6025718439", "39075128\xEF\xBF\xBD-1283406975-6025718439"})
    EXPECT_FALSE(isRandomGroupingText(damaged)) << damaged;
  const Settings settings = settingsWith(
      "随1=3907512846-1283406975-6025718439\r\n随2=\xEF\xBF\xBD"
      "0123456789");
  EXPECT_EQ(readRandomGrouping(settings, 1), "3907512846-1283406975-6025718439");
  // Damaged text under 随2 and the absent 随3 both read as empty.
  EXPECT_EQ(readRandomGrouping(settings, 2), "");
  EXPECT_EQ(readRandomGrouping(settings, 3), "");
}

}  // namespace
}  // namespace tolvane
