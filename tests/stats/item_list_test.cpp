/*
 * Choosing an item from the list, by index, by saved index or by name, is covered here. The
 * entries come from the all-patterns file, with the entry for all patterns first. ItemList keeps
 * at most one current entry, and savedIndex writes none as -1.
 */
#include "stats/item_list.h"

#include <gtest/gtest.h>

#include "files/text_file.h"
#include "stats/statistics_run.h"
#include "support/temp_folder.h"

namespace tolvane {
namespace {

const std::vector<std::string> kEntries{std::string(kAllPatternsEntry), "●豹子", "●奇偶分布"};

TEST(ItemListTest, EntriesFromTheAllPatternsFile) {
  testing::TempFolder folder;
  const auto file = folder / "all";
  EXPECT_EQ(itemListEntries(file), std::vector<std::string>{std::string(kAllPatternsEntry)});
  // The name is the second field, so the √ in the first field of the other row does not get into
  // the entry.
  ASSERT_TRUE(writeTextFileAtomically(
      file, "|●豹子|000|10|1|0|10|10|00002\r\n√●奇偶分布|奇奇奇|3|125|0|3|3|00001\r\n"));
  EXPECT_EQ(itemListEntries(file), kEntries);
}

TEST(ItemListTest, TheSavedIndexSelectsOnlyAnEntryOfTheList) {
  struct Case {
    long saved;
    std::optional<size_t> current;
    long savedAgain;
  };
  // Three entries allow the indexes 0 to 2, so 3 is the first one refused. Entry 1 is selected
  // beforehand, which shows that a bad saved index clears the selection and does not keep the old
  // one.
  for (const Case& c : {Case{0, 0, 0}, Case{2, 2, 2}, Case{3, std::nullopt, -1},
                        Case{-1, std::nullopt, -1}, Case{-7, std::nullopt, -1}}) {
    ItemList list(kEntries);
    list.setCurrent(1);
    list.restoreSavedIndex(c.saved);
    EXPECT_EQ(list.current(), c.current) << c.saved;
    EXPECT_EQ(list.savedIndex(), c.savedAgain) << c.saved;
  }
}

TEST(ItemListTest, SelectingByNameTakesTheFirstEqualEntryOrNone) {
  ItemList list({std::string(kAllPatternsEntry), "●豹子", "●豹子"});
  EXPECT_TRUE(list.selectName("●豹子"));
  EXPECT_EQ(list.current(), 1u);
  ASSERT_NE(list.currentName(), nullptr);
  EXPECT_EQ(*list.currentName(), "●豹子");
  // An unknown name leaves nothing current rather than the old entry.
  EXPECT_FALSE(list.selectName("●豹"));
  EXPECT_EQ(list.current(), std::nullopt);
  EXPECT_EQ(list.currentName(), nullptr);
}

TEST(ItemListTest, NewEntriesLeaveNothingCurrent) {
  ItemList list(kEntries);
  list.setCurrent(2);
  list.setEntries({std::string(kAllPatternsEntry)});
  EXPECT_EQ(list.current(), std::nullopt);
  // Index 2 was current and no longer exists, but the selection is cleared whatever the new size.
  EXPECT_EQ(list.savedIndex(), -1);
  list.setCurrent(1);  // beyond the new list
  EXPECT_EQ(list.current(), std::nullopt);
}

}  // namespace
}  // namespace tolvane
