/*
 * Checks how a draw typed in by hand is asked for, checked and stored. An answer is eleven
 * characters: a seven-digit issue, one separator and three digits. The length is judged first,
 * then the digits, and a good answer is added to its year in the history file. A refusal carries a
 * message and a sound cue and leaves the file as it was.
 */
#include "history/manual_entry.h"

#include <gtest/gtest.h>

#include "files/folder_lock.h"
#include "files/ini_store.h"
#include "history/history_file.h"
#include "support/file_fixtures.h"
#include "support/temp_folder.h"

namespace tolvane {
namespace {

TEST(ManualEntry, PromptNamesThePlainNextIssue) {
  DrawHistory history;
  history.append(makeDrawRecord("2025358", "123"));
  const ManualEntryPrompt prompt = manualEntryPrompt(history);
  EXPECT_EQ(prompt.prompt, "请手动输入2025359期开奖号码，格式例为“2026001 000”");
  EXPECT_EQ(prompt.title, "请手动输入2025359期开奖号码");
  // The trailing space is the separator, so only the three digits remain to be typed.
  EXPECT_EQ(prompt.defaultAnswer, "2025359 ");
}

class ManualEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // 300 digits are 100 draws, which makes 2026101 the next issue.
    testing::writeBytes(program.historyFile(), "[h]\r\n2026=" + std::string(300, '2') + "\r\n");
  }
  std::string historyBytes() const { return testing::readBytes(program.historyFile()); }

  testing::TempFolder folder;
  ProgramFolder program{folder.path()};
};

TEST_F(ManualEntryTest, ElevenCharactersAppendTheDrawToTheYear) {
  const Result<DrawRecord> result = enterDrawManually(program, "2026101 456");
  ASSERT_TRUE(result.ok()) << result.message();
  EXPECT_EQ(*result, makeDrawRecord("2026101", "456"));
  EXPECT_EQ(result->group, "456");
  EXPECT_EQ(readIniValue("h", "2026", program.historyFile()), std::string(300, '2') + "456");
  // Any one character may separate the two parts.
  EXPECT_EQ(enterDrawManually(program, "2027001　901").valueOr({}),
            makeDrawRecord("2027001", "901"));
  EXPECT_EQ(readIniValue("h", "2027", program.historyFile()), "901");
}

TEST_F(ManualEntryTest, WrongAnswersStoreNothing) {
  // A wrong length passes without a cue (the window says nothing); the
  // others are refused with the cue Error.
  struct Case {
    std::string answer;
    SoundCue cue;
    std::string mentions;
  };
  // The first three answers have 10, 0 and 12 characters. The others have the right eleven,
  // full-width digits included, and so get as far as the digit checks.
  const std::vector<Case> cases{
      {"2026101 45", SoundCue::None, "11"},
      {"", SoundCue::None, "11"},
      {"2026101 4567", SoundCue::None, "11"},
      {"2026101 4a6", SoundCue::Error, "三位数字"},
      {"2026101 ４５６", SoundCue::Error, "三位数字"},  // full-width digits
      {"20261x1 456", SoundCue::Error, "七位数字"},
      {"abcdefg 456", SoundCue::Error, "七位数字"},
  };
  const std::string before = historyBytes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const Result<DrawRecord> result = enterDrawManually(program, c.answer);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.outcome().cue, c.cue);
    EXPECT_NE(result.message().find(c.mentions), std::string::npos) << result.message();
  }
  EXPECT_EQ(historyBytes(), before);
}

TEST_F(ManualEntryTest, RefusedWhileAnUpdateRuns) {
  // The lock must stay in this variable until the end of the test, or the entry would go through.
  const auto held = FolderLock::tryLock(program);
  ASSERT_TRUE(held);
  const Result<DrawRecord> result = enterDrawManually(program, "2026101 456");
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.message(), kBusyText);
}

}  // namespace
}  // namespace tolvane
