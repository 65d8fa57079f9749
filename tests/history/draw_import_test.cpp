#include "history/draw_import.h"

#include <gtest/gtest.h>

#include "files/folder_lock.h"
#include "files/gbk_text.h"
#include "files/ini_store.h"
#include "history/history_file.h"
#include "support/file_fixtures.h"
#include "support/temp_folder.h"

namespace tolvane {
namespace {

std::string triplets(size_t count, char digit) { return std::string(3 * count, digit); }

// 2025 has 358 draws of 111; 2026 has 2026001 123, 2026002 045, 2026003 998.
DrawHistory sampleHistory() {
  return parseHistorySection("2025=" + triplets(358, '1') + "\r\n2026=123045998");
}

std::vector<std::string> issues(const std::vector<DrawRecord>& draws) {
  std::vector<std::string> out;
  for (const DrawRecord& draw : draws) out.push_back(draw.issue + " " + draw.straight);
  return out;
}

struct ImportCase {
  const char* name;
  std::string file;
  std::vector<std::string> added;
  size_t known;
  size_t rejected;
  std::string firstReason;  // a part of it; empty: no reason
};

TEST(DrawImportTest, TableOfFiles) {
  const std::vector<ImportCase> cases = {
      {"every number form and separator, a header, blank lines, newest first",
       "期号,开奖号码\r\n2026007\t7-8-9\r\n\r\n2026006 , 6,6,6\r\n2026005  5 5 5\r\n"
       "\"2026004\",\"004\"\r\n",
       {"2026004 004", "2026005 555", "2026006 666", "2026007 789"},
       0,
       0,
       ""},
      {"known draws are counted, not added",
       "2026002 045\n2026003 998\n2026004 321\n",
       {"2026004 321"},
       2,
       0,
       ""},
      {"a known issue with another number is rejected",
       "2026003 999\n2026004 321\n",
       {"2026004 321"},
       0,
       1,
       "2026003期的号码999与已有的998不同"},
      {"a gap stops the import there",
       "2026004 100\n2026006 300\n2026007 400\n",
       {"2026004 100"},
       0,
       2,
       "2026006期与上一期2026004之间缺期"},
      {"a new year starts at 001",
       "2026004 100\n2027001 200\n2027002 201\n",
       {"2026004 100", "2027001 200", "2027002 201"},
       0,
       0,
       ""},
      {"malformed lines are rejected with their line number",
       "2026004 100\n2026005 78\n2026006 7,8-9\n20260X7 123\nhello\n",
       {"2026004 100"},
       0,
       4,
       "第2行无法识别：“2026005 78”"},
      {"the same issue twice with two numbers",
       "2026004 100\n2026004 101\n",
       {"2026004 100"},
       0,
       1,
       "在文件中有两个不同的号码"},
      {"an issue older than the history", "2024300 123\n", {}, 0, 1, "不在历史数据中"},
      {"issue number 000 is not an issue", "2026000 123\n", {}, 0, 1, "第1行无法识别"},
  };
  for (const ImportCase& c : cases) {
    SCOPED_TRACE(c.name);
    const DrawImportPlan plan = planDrawImport(sampleHistory(), parseDrawImport(c.file));
    EXPECT_EQ(issues(plan.toAdd), c.added);
    EXPECT_EQ(plan.known, c.known);
    EXPECT_EQ(plan.rejected, c.rejected);
    if (c.firstReason.empty()) {
      EXPECT_TRUE(plan.reasons.empty());
    } else {
      ASSERT_FALSE(plan.reasons.empty());
      EXPECT_NE(plan.reasons.front().find(c.firstReason), std::string::npos)
          << plan.reasons.front();
    }
  }
}

TEST(DrawImportTest, AnEmptyHistoryTakesAYearFromItsFirstIssue) {
  EXPECT_EQ(
      issues(planDrawImport(DrawHistory(), parseDrawImport("2026001 111\n2026002 222")).toAdd),
      (std::vector<std::string>{"2026001 111", "2026002 222"}));
  const DrawImportPlan late = planDrawImport(DrawHistory(), parseDrawImport("2026005 111"));
  EXPECT_TRUE(late.toAdd.empty());
  EXPECT_EQ(late.rejected, 1u);
}

TEST(DrawImportTest, TheReportShowsTheFirstFewReasons) {
  std::string file;
  for (int i = 0; i < 8; ++i) file += "bad line " + std::to_string(i) + "\n";
  const DrawImportPlan plan =
      planDrawImport(sampleHistory(), parseDrawImport("2026004 100\n" + file));
  EXPECT_EQ(plan.reasons.size(), kImportReasonsShown);
  const std::string report = drawImportReport(plan);
  EXPECT_EQ(report.rfind("可导入 1 期新开奖数据，已有 0 期，拒绝 8 项。", 0), 0u) << report;
  EXPECT_NE(report.find("……"), std::string::npos);
}

TEST(DrawImportTest, GbkAndUtf8FilesDecodeAlike) {
  const std::string text = "期号\t号码\r\n2026004\t1 2 3\r\n";
  EXPECT_EQ(decodeDrawImportBytes(utf8ToGbk(text)), text);
  EXPECT_EQ(decodeDrawImportBytes("\xEF\xBB\xBF" + text), text);
  EXPECT_EQ(decodeDrawImportBytes(text), text);
}

class DrawImportFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.createDataFolders());
    std::filesystem::create_directories(program.cpdataFolder());
    testing::writeBytes(program.historyFile(),
                        "[h]\r\n2025=" + triplets(358, '1') + "\r\n2026=123045998\r\n");
  }
  testing::TempFolder folder;
  ProgramFolder program{folder.path()};
};

TEST_F(DrawImportFileTest, AppliesOneWritePerYearInOrder) {
  const DrawImportPlan plan =
      planDrawImport(loadHistoryFile(program.historyFile()),
                     parseDrawImport("2027002 202\n2026004 100\n2027001 201\n2026005 101\n"));
  const DrawImportResult result = applyDrawImport(program, plan);
  EXPECT_FALSE(result.failed) << result.message;
  EXPECT_EQ(issues(result.added),
            (std::vector<std::string>{"2026004 100", "2026005 101", "2027001 201", "2027002 202"}));
  EXPECT_EQ(testing::readBytes(program.historyFile()),
            "[h]\r\n2025=" + triplets(358, '1') + "\r\n2026=123045998100101\r\n2027=201202\r\n");
}

TEST_F(DrawImportFileTest, RefusesWhenTheHistoryChangedOrIsBusy) {
  const DrawImportPlan plan =
      planDrawImport(loadHistoryFile(program.historyFile()), parseDrawImport("2026004 100\n"));
  {
    const auto lock = FolderLock::tryLock(program);
    const DrawImportResult busy = applyDrawImport(program, plan);
    EXPECT_TRUE(busy.failed);
    EXPECT_EQ(busy.message, kBusyText);
  }
  ASSERT_TRUE(appendDraws(program.historyFile(), "2026", "555"));
  const std::string before = testing::readBytes(program.historyFile());
  const DrawImportResult changed = applyDrawImport(program, plan);
  EXPECT_TRUE(changed.failed);
  EXPECT_TRUE(changed.added.empty());
  EXPECT_EQ(testing::readBytes(program.historyFile()), before);
}

}  // namespace
}  // namespace tolvane
