#include "files/file_batch.h"

#include <gtest/gtest.h>

#include "files/text_file.h"
#include "support/temp_folder.h"

namespace tolvane {
namespace {

TEST(TextFileBatch, WritesEveryFileAndReportsEachFailure) {
  testing::TempFolder temp;
  const auto folder = temp.path();
  writeTextFileAtomically(folder / "old.t", "旧的");
  TextFileBatch batch;
  batch.add(folder / "old.t", "新的\r\n");
  batch.add(folder / "missing" / "x.t", "无处可写");
  batch.add(folder / "new.t", "投注单");
  const std::vector<WriteResult> results = batch.commit();
  ASSERT_EQ(results.size(), 3u);
  EXPECT_TRUE(results[0]);
  EXPECT_FALSE(results[1]);
  EXPECT_NE(results[1].message().find("x.t"), std::string::npos);
  EXPECT_TRUE(results[2]);
  EXPECT_EQ(readWholeFile(folder / "old.t"), "新的\r\n");
  EXPECT_EQ(readFileBytes(folder / "new.t"), std::string("\xCD\xB6\xD7\xA2\xB5\xA5"));
  // No temporary is left behind.
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++entries;
  EXPECT_EQ(entries, 2u);
  EXPECT_EQ(batch.size(), 0u);
}

}  // namespace
}  // namespace tolvane
