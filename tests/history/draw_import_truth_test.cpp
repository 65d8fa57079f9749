// The known draws decide: files whose columns, zeros, numbering or year
// ends could put wrong draws into the history, each made small by the test,
// with the draws it writes and what it says.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "files/gbk_text.h"
#include "history/draw_import.h"
#include "history/history_file.h"
#include "history/year_end_gap.h"
#include "support/archive_maker.h"
#include "support/file_fixtures.h"
#include "support/temp_folder.h"
#include "support/xls_maker.h"

namespace tolvane {
namespace {

// Gives each issue its own fixed number, padded to three digits, so every draw in a history can be
// checked from its issue alone. For example, 2026260 has 065, whose zero a spreadsheet would drop.
std::string numberOf(uint32_t issue) {
  const std::string text = std::to_string((issue * 7919u + 13u) % 1000u);
  return std::string(3 - text.size(), '0') + text;
}
// A test number that is never the draw.
std::string testNumberOf(uint32_t issue) {
  // Adding 111 and wrapping at 1000 keeps it three digits and different from the draw: 065 becomes
  // 176.
  const std::string text = std::to_string((std::stoi(numberOf(issue)) + 111) % 1000);
  return std::string(3 - text.size(), '0') + text;
}
// The number as a spreadsheet keeps it: 085 as 85.
std::string withoutZeros(const std::string& number) { return std::to_string(std::stoi(number)); }

// Years as the shipped history has them since 2019, then `last` draws of
// the year after.
std::string historyFileText(uint32_t lastYear, size_t last) {
  // The lengths matter to the year end tests: 351 is the usual one and 313, in 2020, the shortest.
  const std::vector<std::pair<uint32_t, size_t>> years = {
      {2019, 351}, {2020, 313}, {2021, 351}, {2022, 351}, {2023, 351}, {2024, 352}, {2025, 351}};
  std::string text = "[h]\r\n";
  for (const auto& [year, count] : years) {
    // Years from lastYear on are left out, as that year is written after the loop with its own
    // length. With 2025 and 340 the file has 2019 to 2024 in full and then 340 draws of 2025.
    if (year >= lastYear) break;
    text += std::to_string(year) + "=";
    for (size_t n = 1; n <= count; ++n) text += numberOf(year * 1000 + static_cast<uint32_t>(n));
    text += "\r\n";
  }
  text += std::to_string(lastYear) + "=";
  for (size_t n = 1; n <= last; ++n) text += numberOf(lastYear * 1000 + static_cast<uint32_t>(n));
  return text + "\r\n";
}

// Joins the rows for the issues from first to last, both included.
std::string rows(uint32_t first, uint32_t last, const std::function<std::string(uint32_t)>& row) {
  std::string text;
  for (uint32_t issue = first; issue <= last; ++issue) text += row(issue);
  return text;
}

// Makes a workbook of one sheet. The style with index 1 has the format 000, so a cell with s="1"
// can store 85 and mean 085; the reader has to apply the format to get the zero back.
std::string xlsx(const std::string& sheetRows, const std::string& strings) {
  const std::string ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
  return testing::makeArchive(
      testing::ArchiveKind::Zip,
      {{"xl/sharedStrings.xml", "<?xml version=\"1.0\"?><sst " + ns + ">" + strings + "</sst>"},
       {"xl/styles.xml", "<?xml version=\"1.0\"?><styleSheet " + ns +
                             "><numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"000\"/>"
                             "</numFmts><cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf "
                             "numFmtId=\"164\" applyNumberFormat=\"1\"/></cellXfs></styleSheet>"},
       {"xl/worksheets/sheet1.xml", "<?xml version=\"1.0\"?><worksheet " + ns + "><sheetData>" +
                                        sheetRows + "</sheetData></worksheet>"}});
}

class DrawImportTruthTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(program.createDataFolders()); }
  // Replaces the whole file, so it also undoes what an earlier import in the same test has
  // written.
  void useHistory(uint32_t lastYear, size_t last) {
    testing::writeBytes(program.historyFile(), historyFileText(lastYear, last));
  }
  // What an import with the player's consent does: the draws written (each
  // checked to be the real one) and the text shown.
  struct Imported {
    size_t written = 0;
    std::string message;
  };
  // Takes the way of a whole import: write the file, prepare, apply the plan unless it was
  // refused, then read the history back. The plan is applied even where a player would be asked
  // first, so what is kept out here is kept out despite consent.
  Imported import(const std::string& name, const std::string& bytes) {
    const auto file = folder / name;
    testing::writeBytes(file, bytes);
    const size_t before = loadHistoryFile(program.historyFile()).count();
    const DrawImportPreparation prepared = prepareDrawImport(program, file);
    Imported result;
    if (prepared.outcome.refused) {
      result.message = prepared.outcome.message;
    } else {
      result.message = drawImportReport(prepared.plan);
      applyDrawImport(program, prepared.plan);
    }
    const DrawHistory after = loadHistoryFile(program.historyFile());
    // Counted from the file and not from what the import claims. The subtraction is unsigned and
    // relies on an import never making the history shorter.
    result.written = after.count() - before;
    // Checks the old draws as well as the new ones. A test number or a shifted number that got in
    // would be found here even if the count were right.
    for (const DrawRecord& draw : after.draws())
      EXPECT_EQ(draw.straight, numberOf(static_cast<uint32_t>(std::stoul(draw.issue))))
          << draw.issue << " is a wrong draw";
    return result;
  }

  testing::TempFolder folder;
  ProgramFolder program{folder.path()};
};

struct TruthCase {
  const char* name;
  std::string file;  // its name: the reader goes by its bytes, FreeXL by the file
  std::string bytes;
  // Counts only new draws, so 48 means that all of 2026251 to 2026298 were written.
  size_t written;
  std::string said;       // a part of the message
  // Empty by default, and then not checked.
  std::string notSaid{};  // never in the message
};

// Against a history that ends at 2026250: files of 2026201..2026298 (50
// known draws, 48 new) unless said otherwise.
TEST_F(DrawImportTruthTest, NoLayoutWritesAWrongDraw) {
  useHistory(2026, 250);
  const auto lostZeros = [](const std::string& n) { return withoutZeros(n); };
  // The workbook in each of the two Excel formats holds the same table, built row by row in one
  // loop below.
  std::string xlsxRows =
      "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v>"
      "</c><c r=\"C1\" t=\"s\"><v>2</v></c></row>";
  std::vector<std::vector<testing::XlsCell>> xlsRows = {
      {std::string("期号"), std::string("试机号"), std::string("开奖号码")}};
  // The rows start at 2 because the first one holds the headers.
  for (uint32_t issue = 2026201, row = 2; issue <= 2026298; ++issue, ++row) {
    const std::string r = std::to_string(row);
    xlsxRows += "<row r=\"" + r + "\"><c r=\"A" + r + "\"><v>" + std::to_string(issue) +
                "</v></c><c r=\"B" + r + "\" s=\"1\"><v>" + withoutZeros(testNumberOf(issue)) +
                "</v></c><c r=\"C" + r + "\" s=\"1\"><v>" + withoutZeros(numberOf(issue)) +
                "</v></c></row>";
    // These cells are plain numbers, so 085 is stored as 85 and the zero has to be restored on
    // import.
    xlsRows.push_back(
        {static_cast<double>(issue), std::stod(testNumberOf(issue)), std::stod(numberOf(issue))});
  }
  // Where a file overlaps the history, the 50 known draws show which column is the draw. The test
  // number column agrees with none of them, the right one with all 50. Files that start at 2026251
  // have nothing to compare and must do without that proof.
  const std::vector<TruthCase> cases = {
      {"CSV 期号,试机号,开奖号码 whose numbers lost their zeros", "draws.csv",
       "期号,试机号,开奖号码\r\n" + rows(2026201, 2026298,
                                         [&](uint32_t i) {
                                           return std::to_string(i) + "," + testNumberOf(i) + "," +
                                                  lostZeros(numberOf(i)) + "\r\n";
                                         }),
       48, "号码取自“开奖号码”列，其余列未用（“开奖号码”列与历史数据相符 50 期"},
      {"no header, the test number in column 2", "draws.csv",
       rows(2026201, 2026298,
            [](uint32_t i) {
              return std::to_string(i) + "," + testNumberOf(i) + "," + numberOf(i) + "\r\n";
            }),
       48,
       "号码取自第3列，其余列未用（第2列与历史数据相符 0 期，第3列相符 50 期（共可核对 50 期））"},
      {"no header, both columns saved by a spreadsheet without zeros", "draws.txt",
       rows(2026201, 2026298,
            [&](uint32_t i) {
              return std::to_string(i) + "\t" + lostZeros(testNumberOf(i)) + "\t" +
                     lostZeros(numberOf(i)) + "\n";
            }),
       48, "第3列相符 50 期"},
      {".xlsx with numeric cells formatted 000", "draws.xlsx",
       xlsx(xlsxRows, "<si><t>期号</t></si><si><t>试机号</t></si><si><t>开奖号码</t></si>"), 48,
       "号码取自“开奖号码”列"},
      {".xls with numeric cells", "draws.xls", testing::makeXls(xlsRows), 48,
       "号码取自“开奖号码”列"},
      {"no header and nothing known to check the columns with", "draws.csv",
       rows(2026251, 2026298,
            [](uint32_t i) {
              // Both columns have three digits and no row is known, so either could be the draw.
              // The import refuses to choose and writes nothing.
              return std::to_string(i) + "," + testNumberOf(i) + "," + numberOf(i) + "\r\n";
            }),
       0, "文件中有几列都像开奖号码（第2列、第3列），文件与历史数据又没有相同的期可以核对"},
      {"the only number column is the history's draws one issue later", "draws.csv",
       "期号,开奖号码\r\n" +
           rows(2026201, 2026298,
                [](uint32_t i) { return std::to_string(i) + "," + numberOf(i + 1) + "\r\n"; }),
       0,
       "文件中的号码与历史数据不符，未导入：“开奖号码”列与历史数据相符 0 期（共可核对 50 "
       "期）。\n文件中2026年有 49 期的号码是历史数据后 1 期的号码（如文件的2026201期是历史数据的"
       "2026202期）：这个文件对该年的期号编排与历史数据错开了 1 期"},
      {"a named column that lost its zeros", "draws.csv",
       "期号,开奖号码\r\n" + rows(2026201, 2026298,
                                  [&](uint32_t i) {
                                    return std::to_string(i) + "," + lostZeros(numberOf(i)) +
                                           "\r\n";
                                  }),
       48, "新增 48 期，已有 50 期，冲突 0 期，无法识别 0 行"},
      {"no header and nothing known: a number without its zeros is not guessed", "draws.csv",
       rows(2026251, 2026298,
            [&](uint32_t i) { return std::to_string(i) + "," + lostZeros(numberOf(i)) + "\r\n"; }),
       9, "第10行无法识别：“2026260 65”"},
      {"issues written 第2026251期", "draws.txt",
       rows(2026251, 2026298,
            [](uint32_t i) { return "第" + std::to_string(i) + "期 " + numberOf(i) + "\n"; }),
       48, "新增 48 期"},
      {"blanks from a web page beside the fields", "draws.csv",
       rows(2026251, 2026298,
            [](uint32_t i) {
              // A no-break space, a zero-width space, an ideographic space and a byte-order mark
              // stand around the fields. They are invisible on screen but not ASCII blanks, so
              // trimming has to know them.
              return "\xC2\xA0" + std::to_string(i) + "\xE2\x80\x8B,\xE3\x80\x80" + numberOf(i) +
                     "\xEF\xBB\xBF\r\n";
            }),
       48, "无法识别 0 行"},
      {"changed numbers are listed, not blamed on the numbering", "draws.csv",
       "期号,开奖号码\r\n" + rows(2026201, 2026298,
                                  [](uint32_t i) {
                                    const bool changed = i % 4 == 0 && i <= 2026250;
                                    return std::to_string(i) + "," +
                                           (changed ? testNumberOf(i) : numberOf(i)) + "\r\n";
                                  }),
       48,
       "第5行 2026204期的号码" + testNumberOf(2026204) + "与已有的" + numberOf(2026204) + "不同",
       "期号编排"},
      {"one conflict is not followed by a note of others", "draws.csv",
       "2026248," + numberOf(2026248) + "\r\n2026249," + numberOf(2026249) + "\r\n2026250," +
           testNumberOf(2026250) + "\r\n2026251," + numberOf(2026251) + "\r\n",
       1, "2026250期的号码", "其余冲突略"},
      {"a picture renamed .csv", "draws.csv",
       std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0", 29), 0,
       "文件中没有找到开奖数据：共 "},
      {"a text without draws", "draws.txt", "3D开奖公告\r\n请到官方网站查看开奖结果。\r\n", 0,
       "文件中没有找到开奖数据：共 2 "
       "行，没有一行有七位的期号（如2026001）和三位的开奖号码。前几行是："
       "“3D开奖公告”、“请到官方网站查看开奖结果。”。"},
      {"an empty file", "draws.csv", "", 0, "文件中没有找到开奖数据：内容是空的。"},
  };
  for (const TruthCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a fresh history, as the one before may have added draws up to 2026298.
    useHistory(2026, 250);
    const Imported imported = import(c.file, c.bytes);
    EXPECT_EQ(imported.written, c.written) << imported.message;
    EXPECT_NE(imported.message.find(c.said), std::string::npos) << imported.message;
    if (!c.notSaid.empty()) {
      EXPECT_EQ(imported.message.find(c.notSaid), std::string::npos) << imported.message;
    }
  }
}

TEST_F(DrawImportTruthTest, PastedJunkIsNoDrawsAndNotNothingNew) {
  useHistory(2026, 250);
  // Pasted text takes the same way without a file, and the message names the clipboard as its
  // source. It must say that no draws were found, which is something else than finding only known
  // ones.
  const DrawImportPreparation prepared = prepareDrawImportText(program, "asdf qwer\n!!!\n");
  EXPECT_EQ(prepared.outcome.message,
            "剪贴板中没有找到开奖数据：共 2 行，没有一行有七位的期号（如2026001）和三位的开奖号码。"
            "前几行是：“asdf qwer”、“!!!”。");
}

// History ends in 2025 at `last`; the file brings 2026001..2026048.
TEST_F(DrawImportTruthTest, AYearThatEndsEarlyIsAskedAboutOrStopsTheImport) {
  const std::string file = "期号,开奖号码\r\n" + rows(2026001, 2026048, [](uint32_t i) {
                             return std::to_string(i) + "," + numberOf(i) + "\r\n";
                           });

  // 340 draws are more than the shortest year, 313, but fewer than the usual 351. The year may be
  // complete or not, so the import only raises a doubt.
  useHistory(2025, 340);
  testing::writeBytes(folder / "draws.csv", file);
  const DrawImportPreparation doubtful = prepareDrawImport(program, folder / "draws.csv");
  ASSERT_FALSE(doubtful.outcome.refused) << doubtful.outcome.message;
  EXPECT_EQ(doubtful.plan.yearEndDoubts,
            (std::vector<std::string>{"2025年只到2025340期，而前后几年每年有 351 期左右：可能缺少"
                                      "2025341期至2025351期。"}));
  const DrawImportQuestion question = drawImportQuestion(doubtful.plan, false);
  // The file has no conflict and no bad row, yet the question is asked, with No preselected,
  // because of the doubt alone.
  EXPECT_TRUE(question.defaultNo);
  EXPECT_NE(question.text.find("可能缺少2025341期至2025351期"), std::string::npos);
  // A doubt does not hold draws back: once the plan is applied, all 48 are added.
  EXPECT_EQ(applyDrawImport(program, doubtful.plan).added.size(), 48u) << "the player said yes";

  const Imported stopped = [&] {
    // The apply above has written 2026 into the history, so it is set back first. With 300 draws
    // the year is shorter than any complete one, which stops the import at its end.
    useHistory(2025, 300);
    return import("draws.csv", file);
  }();
  EXPECT_EQ(stopped.written, 0u) << "not even with consent";
  EXPECT_NE(stopped.message.find("2025年只到2025300期，比历史数据中期数最少的一年（2020年，313 "
                                 "期）还少：2025301期起至年末缺期：导入停在2025300期，此后的 48 "
                                 "期未导入。"),
            std::string::npos)
      << stopped.message;
}

TEST(YearEndGapTest, TheShippedYearsDecide) {
  // The first five characters are the [h] line with its line end, which the parser of the body
  // does not take.
  const DrawHistory history = parseHistoryBody(historyFileText(2026, 5).substr(5)).history;
  const auto verdict = [&history](uint32_t lastOfYear) {
    return yearEndGap(history, lastOfYear).verdict;
  };
  EXPECT_EQ(verdict(2025351), YearEnd::Complete);
  EXPECT_EQ(verdict(2025352), YearEnd::Complete);
  // One draw below the usual 351 is already doubtful, and it stays so down to 313, the length of
  // the shortest year. At 312 draws are certain to be missing.
  EXPECT_EQ(verdict(2025350), YearEnd::Doubtful);
  EXPECT_EQ(verdict(2025313), YearEnd::Doubtful);
  EXPECT_EQ(verdict(2025312), YearEnd::Missing);
  EXPECT_EQ(yearEndGap(DrawHistory(), 2025100).verdict, YearEnd::Complete) << "nothing to compare";

  // The update's form: the year ends among new draws as well.
  const YearEndCheck check = yearEndGaps(history, {2026006, 2027001});
  // 2026006 is the last draw before 2027001, so 2026 would end after six draws, far below 313.
  EXPECT_EQ(check.missing.verdict, YearEnd::Missing);
  // One draw comes before the stop: 2026006 follows directly on the history and can still be
  // taken, 2027001 cannot.
  EXPECT_EQ(check.stopAt, 1u);
}

}  // namespace
}  // namespace tolvane
