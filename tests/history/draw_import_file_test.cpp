// Imports from files on disk and their write into the history file: the
// reading of each kind of file, the history it is planned against and the
// one write under the folder lock.
#include <gtest/gtest.h>

#include <string>

#include "draw_import_test_support.h"
#include "files/folder_lock.h"
#include "history/draw_import.h"
#include "history/history_file.h"
#include "support/archive_maker.h"
#include "support/file_fixtures.h"
#include "support/temp_folder.h"

namespace tolvane {
namespace {

using testing::issues;
using testing::triplets;

// Every test starts from a 2025 of 358 draws and a 2026 that holds 2026001 to 2026003, so 2026004
// is the first issue an import can add unless the test writes another history.
class DrawImportFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.createDataFolders());
    std::filesystem::create_directories(program.cpdataFolder());
    // The digits are packed without separators: 123045998 is the draws 123, 045 and 998.
    testing::writeBytes(program.historyFile(),
                        "[h]\r\n2025=" + triplets(358, '1') + "\r\n2026=123045998\r\n");
  }
  testing::TempFolder folder;
  // It is built from the path of the folder, so it must stay declared after it: members are
  // constructed in the order of their declaration.
  ProgramFolder program{folder.path()};
};

TEST_F(DrawImportFileTest, AppliesOneWritePerYearInOrder) {
  // 356 draws make 2026357 the next issue. The file brings 2026 to 358, as long as 2025, so the
  // change to 2027 is no early year end that would stop the import.
  testing::writeBytes(program.historyFile(), "[h]\r\n2025=" + triplets(358, '1') +
                                                 "\r\n2026=" + triplets(356, '2') + "\r\n");
  // The rows are out of order on purpose; the plan has to sort them by issue before anything can
  // be appended.
  const DrawImportPlan plan =
      planDrawImportText(loadHistoryFile(program.historyFile()),
                         "2027002 202\n2026357 100\n2027001 201\n2026358 101\n");
  const DrawImportResult result = applyDrawImport(program, plan);
  EXPECT_FALSE(result.outcome.refused) << result.outcome.message;
  EXPECT_EQ(result.outcome.cue, SoundCue::Found);
  EXPECT_EQ(result.outcome.message,
            drawsImportedText(result.added.size()) + "\n" + drawImportReport(plan));
  EXPECT_EQ(issues(result.added),
            (std::vector<std::string>{"2026357 100", "2026358 101", "2027001 201", "2027002 202"}));
  // The bytes show both ways of writing: 100 and 101 are appended to the existing line of 2026,
  // while 201 and 202 open a new line for 2027.
  EXPECT_EQ(testing::readBytes(program.historyFile()), "[h]\r\n2025=" + triplets(358, '1') +
                                                           "\r\n2026=" + triplets(356, '2') +
                                                           "100101\r\n2027=201202\r\n");
}

TEST_F(DrawImportFileTest, ReadsTheFirstSheetOfAnXlsxWorkbook) {
  // Cells refer to these strings by position: 0 and 1 are the headers, 2 is the number 0 4 1. The
  // second header is split into two runs, which must be joined before the column can be
  // recognised.
  const std::string strings =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst xmlns=\"http://schemas.openxmlformats.org/"
      "spreadsheetml/2006/main\"><si><t>期号</t></si><si><r><t>开奖</t></r><r><t>号码</t></r></si>"
      "<si><t>0 4 1</t></si></sst>";
  // B1 is left out, so a column has to be taken from the cell's reference and not from its
  // position in the row. The last number is an inline string instead of a shared one.
  const std::string sheet =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"http://schemas.openxmlformats."
      "org/spreadsheetml/2006/main\"><sheetData>"
      "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"C1\" t=\"s\"><v>1</v></c></row>"
      "<row r=\"2\"><c r=\"A2\"><v>2026004</v></c><c r=\"B2\"><v>46000.5</v></c>"
      "<c r=\"C2\" t=\"s\"><v>2</v></c></row>"
      "<row r=\"3\"><c r=\"A3\"><v>2026005</v></c><c r=\"C3\" t=\"inlineStr\"><is><t>777</t></is>"
      "</c></row></sheetData></worksheet>";
  const auto file = folder / "draws.xlsx";
  // The second sheet stands before the first in the archive and is broken XML, so taking whichever
  // sheet comes first in the archive would fail here.
  testing::writeBytes(
      file, testing::makeArchive(testing::ArchiveKind::Zip, {{"xl/sharedStrings.xml", strings},
                                                             {"xl/worksheets/sheet2.xml", "<bad"},
                                                             {"xl/worksheets/sheet1.xml", sheet}}));
  const DrawImportPreparation prepared = prepareDrawImport(program, file);
  ASSERT_FALSE(prepared.outcome.refused) << prepared.outcome.message;
  EXPECT_EQ(issues(prepared.plan.toAdd), (std::vector<std::string>{"2026004 041", "2026005 777"}));
  EXPECT_EQ(prepared.plan.columns,
            "期号取自“期号”列，号码取自“开奖号码”列，其余列未用"
            "（文件与历史数据没有相同的期，号码列无法核对）");

  // The signature of a zip with no archive behind it, and below that of an old Excel file, each
  // have to end in a refusal with a message.
  testing::writeBytes(file, std::string("PK\x03\x04", 4) + "not really a zip");
  EXPECT_NE(prepareDrawImport(program, file).outcome.message.find("无法读取这个 Excel 工作簿"),
            std::string::npos);
  testing::writeBytes(file, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 not an xls");
  EXPECT_NE(prepareDrawImport(program, file).outcome.message.find("无法读取这个 Excel 工作簿"),
            std::string::npos);
}

TEST_F(DrawImportFileTest, RefusesAHistoryWhoseLastIssueIsNoIssue) {
  // The slash is the character just before 0 in ASCII, so a digit check that is off by one at its
  // lower end would accept this year.
  testing::writeBytes(program.historyFile(), "[h]\r\n2026=123\r\n/026=456\r\n");
  testing::writeBytes(folder / "draws.txt", "2026002 100\n");
  const DrawImportPreparation prepared = prepareDrawImport(program, folder / "draws.txt");
  EXPECT_EQ(prepared.outcome.message,
            "历史数据文件已损坏：第3行“/026=456”不是“年份=开奖号码”。未导入。");
}

TEST_F(DrawImportFileTest, APastedTextOverTheLimitIsRefusedUnread) {
  // One byte over the limit is enough, and the message rounds the size up, from 16 MB and one byte
  // to 17 MB.
  const std::string text(kMaxImportBytes + 1, '1');
  EXPECT_EQ(prepareDrawImportText(program, text).outcome.message,
            "文件太大（17 MB），超过导入的上限 16 MB，不像开奖数据文件，未导入。");
}

TEST_F(DrawImportFileTest, ACancelledReadPlansNothing) {
  std::string text;
  for (int i = 4; i < 300; ++i) text += "2026" + std::to_string(i) + " 123\n";
  // The padding makes the text long enough for progress to be reported while it is read.
  text += std::string(600 * 1024, ' ');
  TaskControl control;
  int reports = 0;
  control.progress = [&reports](int, int) { ++reports; };
  // Cancelling becomes true only after the first progress report, so the read is stopped after it
  // has begun and not before.
  control.cancelled = [&reports] { return reports > 0; };
  const DrawImportPreparation prepared = prepareDrawImportText(program, text, control);
  EXPECT_TRUE(prepared.cancelled);
  EXPECT_TRUE(prepared.plan.toAdd.empty());
}

TEST_F(DrawImportFileTest, RefusesWhenTheHistoryChangedOrIsBusy) {
  const DrawImportPlan plan =
      planDrawImport(loadHistoryFile(program.historyFile()), parseDrawImport("2026004 100\n"));
  {
    // The lock lives only inside these braces. Held any longer, it would make the second apply
    // fail as busy instead of on the changed history.
    const auto lock = FolderLock::tryLock(program);
    const DrawImportResult busy = applyDrawImport(program, plan);
    EXPECT_TRUE(busy.outcome.refused);
    EXPECT_EQ(busy.outcome.message, kBusyText);
  }
  // This draw becomes 2026004, the very issue the plan wants to add as 100. Applying the old plan
  // now would put its draw under the wrong issue, so it must be refused and the file left as it
  // is.
  ASSERT_TRUE(appendDraws(program.historyFile(), "2026", "555"));
  const std::string before = testing::readBytes(program.historyFile());
  const DrawImportResult changed = applyDrawImport(program, plan);
  EXPECT_TRUE(changed.outcome.refused);
  EXPECT_TRUE(changed.added.empty());
  EXPECT_EQ(testing::readBytes(program.historyFile()), before);
}

}  // namespace
}  // namespace tolvane
