#include "history/manual_entry.h"

#include <gtest/gtest.h>

#include "files/folder_lock.h"
#include "files/ini_store.h"
#include "history/history_file.h"
#include "support/file_fixtures.h"
#include "support/temp_folder.h"

namespace tolvane {
namespace {

using Outcome = ManualEntryResult::Outcome;

TEST(ManualEntry, PromptNamesThePlainNextIssue) {
  DrawHistory history;
  history.append(makeDrawRecord("2025358", "123"));
  const ManualEntryPrompt prompt = manualEntryPrompt(history);
  EXPECT_EQ(prompt.prompt, "请手动输入2025359期开奖号码，格式例为“2026001 000”");
  EXPECT_EQ(prompt.title, "请手动输入2025359期开奖号码");
  EXPECT_EQ(prompt.defaultAnswer, "2025359 ");
}

class ManualEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::writeBytes(program.historyFile(), "[h]\r\n2026=" + std::string(300, '2') + "\r\n");
  }
  std::string historyBytes() const { return testing::readBytes(program.historyFile()); }

  testing::TempFolder folder;
  ProgramFolder program{folder.path()};
};

TEST_F(ManualEntryTest, ElevenCharactersAppendTheDrawToTheYear) {
  const ManualEntryResult result = enterDrawManually(program, "2026101 456");
  EXPECT_EQ(result.outcome, Outcome::Added);
  EXPECT_EQ(result.row, makeDrawRecord("2026101", "456"));
  EXPECT_EQ(result.row->group, "456");
  EXPECT_EQ(readIniValue("h", "2026", program.historyFile()), std::string(300, '2') + "456");
  // Any one character may separate the two parts.
  EXPECT_EQ(enterDrawManually(program, "2027001　901").row, makeDrawRecord("2027001", "901"));
  EXPECT_EQ(readIniValue("h", "2027", program.historyFile()), "901");
}

TEST_F(ManualEntryTest, WrongAnswersStoreNothing) {
  struct Case {
    std::string answer;
    Outcome outcome;
    std::string mentions;
  };
  const std::vector<Case> cases{
      {"2026101 45", Outcome::Ignored, "11"},
      {"", Outcome::Ignored, "11"},
      {"2026101 4567", Outcome::Ignored, "11"},
      {"2026101 4a6", Outcome::Refused, "三位数字"},
      {"2026101 ４５６", Outcome::Refused, "三位数字"},  // full-width digits
      {"20261x1 456", Outcome::Refused, "七位数字"},
      {"abcdefg 456", Outcome::Refused, "七位数字"},
  };
  const std::string before = historyBytes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const ManualEntryResult result = enterDrawManually(program, c.answer);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_FALSE(result.row);
    EXPECT_NE(result.refusal.find(c.mentions), std::string::npos) << result.refusal;
  }
  EXPECT_EQ(historyBytes(), before);
}

TEST_F(ManualEntryTest, RefusedWhileAnUpdateRuns) {
  const auto held = FolderLock::tryLock(program);
  ASSERT_TRUE(held);
  const ManualEntryResult result = enterDrawManually(program, "2026101 456");
  EXPECT_EQ(result.outcome, Outcome::Refused);
  EXPECT_EQ(result.refusal, kBusyText);
}

}  // namespace
}  // namespace tolvane
