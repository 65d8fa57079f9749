// One step back for the history: every kind of change keeps the file as it
// was, an undo names the draws it takes out and puts the file back, and
// never goes past the last change or across one made since.
#include "history/history_undo.h"

#include <gtest/gtest.h>

#include <functional>

#include "files/folder_lock.h"
#include "history/draw_import.h"
#include "history/history_file.h"
#include "history/manual_entry.h"
#include "support/file_fixtures.h"
#include "support/temp_folder.h"

namespace tolvane {
namespace {

// Gives each test a fresh program folder whose history file holds a known start, so that an undo
// can be compared byte for byte.
class HistoryUndoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The data folders have to exist before the history file can be written into them.
    ASSERT_TRUE(program.createDataFolders());
    testing::writeBytes(program.historyFile(), kStart);
  }
  std::string historyBytes() const { return testing::readBytes(program.historyFile()); }

  // 2026 holds three draws here, so the next issue is 2026004, which is where the changes below
  // begin.
  static constexpr const char* kStart = "[h]\r\n2025=111222\r\n2026=123045998\r\n";
  // Must stay above program, which is built from its path: members are initialized in the order
  // they are declared.
  testing::TempFolder folder;
  ProgramFolder program{folder.path()};
};

TEST_F(HistoryUndoTest, EachKindOfChangeCanBeTakenBack) {
  struct Change {
    const char* name;
    std::function<void(const ProgramFolder&)> make;
    std::vector<std::string> removed;
  };
  // A failed ASSERT inside one of these functions leaves only that function, not the test. The
  // check after the call that the bytes have changed then stops the test.
  const std::vector<Change> changes = {
      {"an import from a file",
       [this](const ProgramFolder& at) {
         testing::writeBytes(folder / "draws.csv", "2026004,100\r\n2026005,200\r\n");
         const DrawImportPreparation prepared = prepareDrawImport(at, folder / "draws.csv");
         ASSERT_FALSE(applyDrawImport(at, prepared.plan).outcome.refused);
       },
       {"2026004 100", "2026005 200"}},
      {"a paste",
       [](const ProgramFolder& at) {
         const DrawImportPreparation prepared = prepareDrawImportText(at, "2026004\t321\n");
         ASSERT_FALSE(applyDrawImport(at, prepared.plan).outcome.refused);
       },
       {"2026004 321"}},
      {"an update's write of a year",
       [](const ProgramFolder& at) {
         // The lock is held during the write and released when the function returns. It must be
         // gone by the time of the undo, which is refused while the folder is locked.
         const auto lock = FolderLock::tryLock(at);
         ASSERT_TRUE(appendDraws(at.historyFile(), "2026", "777888"));
       },
       {"2026004 777", "2026005 888"}},
      {"a draw typed in",
       [](const ProgramFolder& at) { ASSERT_TRUE(enterDrawManually(at, "2026004 909").ok()); },
       {"2026004 909"}},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    // Puts the start back so that each kind of change begins from the same bytes, whatever the one
    // before it left.
    testing::writeBytes(program.historyFile(), kStart);
    change.make(program);
    ASSERT_NE(historyBytes(), kStart);
    // Planning works out the draws to be removed and the question to ask. The file itself changes
    // only when the plan is applied.
    const Result<HistoryUndo> undo = planHistoryUndo(program);
    ASSERT_TRUE(undo.ok()) << undo.message();
    std::vector<std::string> removed;
    for (const DrawRecord& draw : undo->removed)
      removed.push_back(draw.issue + " " + draw.straight);
    EXPECT_EQ(removed, change.removed);
    // The line break in front checks that each draw starts a line of its own in the question.
    for (const std::string& draw : change.removed)
      EXPECT_NE(undo->question.find("\n" + draw), std::string::npos) << undo->question;
    EXPECT_TRUE(undo->question.ends_with("\n撤销吗？"));
    const Outcome done = applyHistoryUndo(program, *undo);
    EXPECT_FALSE(done.refused) << done.message;
    EXPECT_EQ(done.message, "已撤销上次开奖数据更改，删除了 " +
                                std::to_string(change.removed.size()) + " 期开奖数据。");
    EXPECT_EQ(historyBytes(), kStart);
    // The undo uses up the kept state, so a second one finds nothing to take back.
    EXPECT_EQ(planHistoryUndo(program).message(), "没有可撤销的开奖数据更改。") << "one step only";
  }
}

TEST_F(HistoryUndoTest, OnlyTheLastChangeAndNeverAcrossALaterOne) {
  ASSERT_TRUE(enterDrawManually(program, "2026004 101").ok());
  const std::string afterFirst = historyBytes();
  ASSERT_TRUE(enterDrawManually(program, "2026005 202").ok());
  // The second entry replaced the state kept for the first, so the plan names one draw and leads
  // back to the bytes after the first entry.
  Result<HistoryUndo> undo = planHistoryUndo(program);
  ASSERT_TRUE(undo.ok());
  ASSERT_EQ(undo->removed.size(), 1u);
  EXPECT_FALSE(applyHistoryUndo(program, *undo).refused);
  EXPECT_EQ(historyBytes(), afterFirst) << "the first change stays";

  // A change made since the kept state, by hand or by another program.
  ASSERT_TRUE(enterDrawManually(program, "2026005 303").ok());
  // The added line break brings no draw, yet it is enough for a refusal: restoring the kept state
  // would silently drop whatever was written since.
  testing::writeBytes(program.historyFile(), historyBytes() + "\r\n");
  undo = planHistoryUndo(program);
  EXPECT_FALSE(undo.ok());
  EXPECT_NE(undo.message().find("又有变化"), std::string::npos) << undo.message();

  // A change between the question and the answer.
  testing::writeBytes(program.historyFile(), kStart);
  ASSERT_TRUE(enterDrawManually(program, "2026004 404").ok());
  undo = planHistoryUndo(program);
  ASSERT_TRUE(undo.ok());
  // The plan was good when it was made, so applying it has to look at the file again. It is
  // refused even though the file already holds the bytes from before the entry.
  testing::writeBytes(program.historyFile(), kStart);
  EXPECT_TRUE(applyHistoryUndo(program, *undo).refused);
  EXPECT_EQ(historyBytes(), kStart);
}

TEST_F(HistoryUndoTest, AKeptStateThatIsDamagedOrBusyIsRefused) {
  ASSERT_TRUE(enterDrawManually(program, "2026004 101").ok());
  const Result<HistoryUndo> undo = planHistoryUndo(program);
  ASSERT_TRUE(undo.ok());
  {
    // The inner block limits the lock's life. Held any longer, it would still be in place for the
    // check of the damaged state below.
    const auto lock = FolderLock::tryLock(program);
    EXPECT_EQ(applyHistoryUndo(program, *undo).message, kBusyText);
  }
  // Overwrites the kept state, whose path is derived from the history file's. The history itself
  // stays intact, so the refusal comes from the kept state alone.
  testing::writeBytes(historyUndoFile(program.historyFile()), "not a kept state");
  EXPECT_EQ(planHistoryUndo(program).message(), "撤销记录已损坏，无法撤销。");
}

}  // namespace
}  // namespace tolvane
