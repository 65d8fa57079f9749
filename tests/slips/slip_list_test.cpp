/*
 * Exercises the list of slip names with its check marks and its current entry. Names survive a
 * snapshot, but marks and current entry do not. Deletion works on what is not checked and removes
 * both the entry and its file, so an unmarked list loses everything; the matching question has to
 * be asked by the caller beforehand. Names are examined before files are touched.
 */
#include "slips/slip_list.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "slip_test_support.h"
#include "slips/snapshot_file.h"

namespace tolvane {
namespace {

TEST(SlipList, ChecksAndCurrentEntry) {
  SlipList list({"a", "b", "c"});
  EXPECT_EQ(list.checkedCount(), 0u);
  // Checking b and then inverting leaves a and c checked.
  list.setChecked(1, true);
  list.invertChecks();
  EXPECT_EQ(list.checkedNames(), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(list.current(), 0u);
  list.checkAll();
  EXPECT_EQ(list.checkedCount(), 3u);
  // A name already in the list is selected and not added again; a new one goes to the end,
  // unchecked, and becomes current.
  list.addOrSelect("b");
  EXPECT_EQ(list.size(), 3u);
  EXPECT_EQ(list.current(), 1u);
  list.addOrSelect("d");
  EXPECT_EQ(list.names(), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(list.current(), 3u);
  EXPECT_FALSE(list.entry(3).checked);
  SlipList empty;
  // With no entries there is nothing to make current, so the current entry stays without a value
  // and does not become 0.
  empty.checkAll();
  EXPECT_FALSE(empty.current().has_value());
}

TEST(SlipList, ComesBackFromTheSnapshotUnchecked) {
  testing::SlipFolder slips;
  SlipList list({"2026299期●a", "2026299期◎b"});
  // Checked before saving, so that the unchecked state after reading shows that marks are not
  // stored.
  list.checkAll();
  Snapshot snapshot = emptySnapshot();
  snapshot.slipNames = list.names();
  ASSERT_TRUE(writeSnapshotFile(slips.folder.snapshotFile(), snapshot));
  const SlipList restored(readSnapshotFile(slips.folder.snapshotFile()).slipNames);
  EXPECT_EQ(restored.names(), list.names());
  EXPECT_EQ(restored.checkedCount(), 0u);
  EXPECT_FALSE(restored.current().has_value());
}

TEST(SlipList, DeleteUncheckedRemovesFilesAndEntries) {
  testing::SlipFolder slips;
  for (const char* name : {"2026299期●a", "2026299期●b", "2026299期●c"}) {
    slips.writeSlip(name, {"123"});
  }
  // The last entry has no file. That does not stop the deletion: the entry is dropped like the
  // others.
  SlipList list({"2026299期●a", "2026299期●b", "2026299期●c", "2026299期●gone"});
  list.setChecked(1, true);
  const Outcome outcome = list.deleteUnchecked(slips.folder);
  EXPECT_FALSE(outcome.refused);
  EXPECT_EQ(outcome.cue, SoundCue::Cleared);
  EXPECT_EQ(list.names(), std::vector<std::string>{"2026299期●b"});
  EXPECT_FALSE(std::filesystem::exists(slips.folder.slipFile("2026299期●a")));
  EXPECT_TRUE(std::filesystem::exists(slips.folder.slipFile("2026299期●b")));

  // With no mark left, the same call deletes every remaining slip. It does not ask by itself.
  list.setChecked(0, false);
  list.deleteUnchecked(slips.folder);
  EXPECT_TRUE(list.empty());
  EXPECT_FALSE(std::filesystem::exists(slips.folder.slipFile("2026299期●b")));
}

TEST(SlipList, DeletingEverySlipIsAskedFirst) {
  SlipList list({"2026299期●a", "2026299期●b", "2026299期●c"});
  // The question appears when no slip is checked and the list is not empty, and it states how many
  // slips would go. One check mark, or an empty list, gives no question.
  EXPECT_EQ(deleteAllQuestion(list), "没有勾选投注单，要删除全部 3 张投注单吗？");
  list.setChecked(2, true);
  EXPECT_FALSE(deleteAllQuestion(list).has_value());
  EXPECT_FALSE(deleteAllQuestion(SlipList{}).has_value());
}

TEST(SlipList, UnsafeNameRefusesTheWholeDeletion) {
  testing::SlipFolder slips;
  slips.writeSlip("2026299期●a", {"123"});
  std::filesystem::create_directories(slips.temp / "data");
  // The safe name comes first on purpose: its file still exists afterwards, so the whole list is
  // examined before the first file is removed.
  SlipList list({"2026299期●a", "../sz"});
  const Outcome outcome = list.deleteUnchecked(slips.folder);
  EXPECT_TRUE(outcome.refused);
  EXPECT_EQ(outcome.cue, SoundCue::Error);
  EXPECT_EQ(list.size(), 2u);
  EXPECT_TRUE(std::filesystem::exists(slips.folder.slipFile("2026299期●a")));
}

}  // namespace
}  // namespace tolvane
