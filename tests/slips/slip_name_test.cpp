/*
 * Covers the rules for slip names: which issue a new slip is for, how a name is put together, and
 * which names may be used as file names. Names are built from the issue, a mark and the pattern.
 * Since they become files, separators, parent steps, colons and control characters are refused.
 */
#include "slips/slip_name.h"

#include <gtest/gtest.h>

#include "support/draw_generator.h"

namespace tolvane {
namespace {

DrawHistory historyEndingWith(const std::string& issue) {
  DrawHistory history;
  history.append(makeDrawRecord("2025001", "123"));
  history.append(makeDrawRecord(issue, "456"));
  return history;
}

TEST(TargetIssue, NextIssueOrNewYear) {
  // Within the same year the number goes up by one, from 298 to 299. A draw from an earlier year,
  // or no draw at all, starts the given year at 001.
  EXPECT_EQ(targetIssue(historyEndingWith("2026298"), 2026), "2026299");
  // 1 January: the latest draw is from the old year.
  EXPECT_EQ(targetIssue(historyEndingWith("2025358"), 2026), "2026001");
  EXPECT_EQ(targetIssue(DrawHistory{}, 2027), "2027001");
}

TEST(SlipNames, PatternAndCompoundNames) {
  // An asterisk is not allowed in Windows file names, so each one becomes #, in the pattern and in
  // the value alike.
  EXPECT_EQ(patternSlipName("2026299", "●位码1*4", "1-*-0123"), "2026299期●位码1#4→1-#-0123");
  EXPECT_EQ(patternSlipName("2026299", "●豹子", "777"), "2026299期●豹子→777");
  EXPECT_EQ(positionCompoundSlipName("2026299", "13", "0123456789", "0123456789"),
            "2026299期●定位复式13-0123456789-0123456789");
}

TEST(SlipNames, UnsafeNamesAreRefused) {
  for (const std::string& name : std::vector<std::string>{
           "", "../sz", "2026299期/x", "a\\b", "C:evil", "a..b", std::string("a\nb"),
           std::string("a\x01", 2), std::string("a\x7f")}) {
    EXPECT_FALSE(isSafeSlipName(name)) << name;
    const Outcome refusal = slipNameRefusal(name);
    ASSERT_TRUE(refusal.refused);
    EXPECT_EQ(refusal.cue, SoundCue::Error);
    EXPECT_NE(refusal.message.find("操作被拒绝"), std::string::npos);
    // The name contains a line break in one case, and the message must not carry it over.
    EXPECT_EQ(refusal.message.find('\n'), std::string::npos);
  }
  for (const std::string& name : std::vector<std::string>{"2026299期●豹子→777", "2026299期优选单-1",
                                                          "2026299期●位码1#4→1-#-0123"}) {
    EXPECT_TRUE(isSafeSlipName(name)) << name;
  }
}

TEST(SlipNames, CharacterWisePrefix) {
  // Eight characters here are ten bytes in UTF-8, seven digits and the three bytes of 期. Cutting
  // by bytes would split that character.
  EXPECT_EQ(firstCharacters("2026299期●豹子", 8), "2026299期");
  EXPECT_EQ(dropCharacters("2026299期●豹子", 8), "●豹子");
  // A length beyond the end returns the whole text.
  EXPECT_EQ(firstCharacters("期", 7), "期");
}

}  // namespace
}  // namespace tolvane
