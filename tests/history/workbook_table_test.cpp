// Workbooks made to take time or memory are refused before they do; the
// parts are read in either order.
#include "history/workbook_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/archive_maker.h"
#include "support/file_fixtures.h"

namespace tolvane {
namespace {

constexpr std::string_view kSheetStart =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"http://schemas.openxmlformats."
    "org/spreadsheetml/2006/main\"><sheetData>";
constexpr std::string_view kSheetEnd = "</sheetData></worksheet>";

std::string sheetOf(std::string_view rows) {
  return std::string(kSheetStart) + std::string(rows) + std::string(kSheetEnd);
}

std::string stringsOf(std::string_view items) {
  return "<?xml version=\"1.0\"?><sst>" + std::string(items) + "</sst>";
}

struct Read {
  std::string failure;
  std::vector<std::string> rows;  // cells joined by '|', after the row's number and ':'
};

Read readZip(const std::vector<std::pair<std::string, std::string>>& members) {
  Read read;
  const std::string bytes = testing::makeArchive(testing::ArchiveKind::Zip, members);
  read.failure = readWorkbookRows(bytes, {}, [&read](const auto& cells, size_t line) {
    std::string row = std::to_string(line) + ":";
    for (size_t i = 0; i < cells.size(); ++i) row += (i ? "|" : "") + cells[i];
    read.rows.push_back(row);
  });
  return read;
}

std::string repeated(std::string_view unit, size_t times) {
  std::string text;
  text.reserve(unit.size() * times);
  for (size_t i = 0; i < times; ++i) text += unit;
  return text;
}

TEST(WorkbookTable, RefusesWhatWouldTakeTimeOrMemory) {
  // One internal entity used many times: expat would expand it for every use.
  const std::string entities =
      "<?xml version=\"1.0\"?><!DOCTYPE w [<!ENTITY e \"" + std::string(4000, 'x') +
      "\">]><worksheet><sheetData><row r=\"1\"><c t=\"inlineStr\"><is><t>" + repeated("&e;", 3000) +
      "</t></is></c></row></sheetData></worksheet>";
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> members;
    const char* failure;
  } cases[] = {
      {"EntityInSheet", {{"xl/worksheets/sheet1.xml", entities}}, "DOCTYPE"},
      {"DoctypeInStrings",
       {{"xl/worksheets/sheet1.xml", sheetOf("")},
        {"xl/sharedStrings.xml", "<?xml version=\"1.0\"?><!DOCTYPE sst><sst></sst>"}},
       "DOCTYPE"},
      {"ManyEmptyStrings",
       {{"xl/worksheets/sheet1.xml", sheetOf("")},
        {"xl/sharedStrings.xml", stringsOf(repeated("<si/>", kMaxWorkbookSharedStrings + 1))}},
       "共享文本超过 200000 条"},
      {"HugeCell",
       {{"xl/worksheets/sheet1.xml",
         sheetOf("<row><c><v>" + std::string(kMaxWorkbookCellBytes + 1, '1') + "</v></c></row>")}},
       "KB 的单元格"},
  };
  for (const auto& c : cases) {
    const Read read = readZip(c.members);
    EXPECT_EQ(read.failure.rfind("无法读取这个 Excel 工作簿：", 0), 0u) << c.name << read.failure;
    EXPECT_NE(read.failure.find(c.failure), std::string::npos) << c.name << ": " << read.failure;
  }
}

TEST(WorkbookTable, KeepsOnlyTheStringsTheSheetUses) {
  // The sheet's cells name these strings; the rest of the part is never
  // shown, however much text it holds.
  const std::vector<size_t> used = {0, 1, 63, 64, 65, 127, 128, 4999};
  const auto stringsWith = [](size_t count, size_t unusedBytes) {
    std::string items;
    for (size_t i = 0; i < count; ++i)
      items += "<si><t>" +
               (i % 64 == 2 ? std::string(unusedBytes, 'x') : "文" + std::to_string(i)) +
               "</t></si>";
    return stringsOf(items);
  };
  std::string cells;
  std::string expected = "1:";
  for (const size_t index : used) {
    cells += "<c t=\"s\"><v>" + std::to_string(index) + "</v></c>";
    expected += "文" + std::to_string(index) + "|";
  }
  // Past the part's strings, and past any part's: an empty cell.
  cells += "<c t=\"s\"><v>5000</v></c><c t=\"s\"><v>" + std::to_string(kMaxWorkbookSharedStrings) +
           "</v></c>";
  expected += "|";
  const std::string sheet = sheetOf("<row r=\"1\">" + cells + "</row>");
  // 79 strings of 60 KB that no cell names: more text than the bound.
  const Read read = readZip({{"xl/worksheets/sheet1.xml", sheet},
                             {"xl/sharedStrings.xml", stringsWith(5000, 60 * 1024)}});
  EXPECT_EQ(read.failure, "");
  EXPECT_EQ(read.rows, std::vector<std::string>{expected});

  // The bound still holds for the strings the sheet does use.
  std::string usingLong;
  for (size_t index = 2; index < 5000; index += 64)
    usingLong += "<c t=\"s\"><v>" + std::to_string(index) + "</v></c>";
  const Read refused =
      readZip({{"xl/worksheets/sheet1.xml", sheetOf("<row>" + usingLong + "</row>")},
               {"xl/sharedStrings.xml", stringsWith(5000, 60 * 1024)}});
  EXPECT_NE(refused.failure.find("共享文本超过"), std::string::npos) << refused.failure;
}

TEST(WorkbookTable, ASheetOfMoreRowsThanTheCapIsRefusedWhereTheCapIsPassed) {
  // A row more than the cap, then a tail that is no XML: a reader that
  // went on past the cap would call the sheet damaged instead.
  const std::string sheet = std::string(kSheetStart) +
                            repeated("<row><c/></row>", kMaxWorkbookRows + 1) + "<row><c>&broken";
  for (const bool withStrings : {false, true}) {
    std::vector<std::pair<std::string, std::string>> members = {
        {"xl/worksheets/sheet1.xml", sheet}};
    if (withStrings)
      members.emplace_back("xl/sharedStrings.xml", stringsOf("<si><t>期号</t></si>"));
    const std::string bytes = testing::makeArchive(testing::ArchiveKind::Zip, members);
    size_t rows = 0;
    const std::string failure =
        readWorkbookRows(bytes, {}, [&rows](const auto&, size_t) { ++rows; });
    EXPECT_NE(failure.find("工作表超过 1000000 行"), std::string::npos) << withStrings << failure;
    EXPECT_LE(rows, kMaxWorkbookRows) << withStrings;
  }
}

TEST(WorkbookTable, ReadsTheStringsWhetherTheyComeBeforeOrAfterTheSheet) {
  const std::string sheet =
      sheetOf("<row r=\"4\"><c r=\"A4\"><v>2026001</v></c><c r=\"C4\" t=\"s\"><v>1</v></c></row>");
  const std::string strings = stringsOf("<si><t>期号</t></si><si><t>041</t></si>");
  for (const auto& members : std::vector<std::vector<std::pair<std::string, std::string>>>{
           {{"xl/worksheets/sheet1.xml", sheet}, {"xl/sharedStrings.xml", strings}},
           {{"xl/sharedStrings.xml", strings}, {"xl/worksheets/sheet1.xml", sheet}}}) {
    const Read read = readZip(members);
    EXPECT_EQ(read.failure, "");
    EXPECT_EQ(read.rows, (std::vector<std::string>{"4:2026001||041"}));
  }
}

// A number cell's text: digits for a whole number however the sheet wrote
// it, the shortest form otherwise; a text cell stays as it is.
TEST(WorkbookTable, NumberCellsAsTheirText) {
  const struct {
    const char* cell;  // the <c> element
    const char* text;
  } cases[] = {
      {"<c><v>123</v></c>", "123"},
      {"<c><v>1.0</v></c>", "1"},
      {"<c><v>85</v></c>", "85"},
      {"<c><v>2026001</v></c>", "2026001"},
      {"<c><v>2.026001E6</v></c>", "2026001"},
      {"<c><v>1.5</v></c>", "1.5"},
      {"<c><v>0.1</v></c>", "0.1"},
      {"<c><v>-7</v></c>", "-7"},
      {"<c t=\"inlineStr\"><is><t> 1 2 3</t></is></c>", " 1 2 3"},
      {"<c t=\"str\"><v>1,2,3</v></c>", "1,2,3"},
  };
  for (const auto& c : cases) {
    const Read read = readZip(
        {{"xl/worksheets/sheet1.xml", sheetOf("<row r=\"1\">" + std::string(c.cell) + "</row>")}});
    EXPECT_EQ(read.failure, "") << c.cell;
    EXPECT_EQ(read.rows, std::vector<std::string>{"1:" + std::string(c.text)}) << c.cell;
  }
}

// A workbook saved by another writer than the tests' own (made by
// fixtures/make_draws_xls.py): whole numbers as digits, whether stored as
// integers or as floating point, texts as written, the empty row left out.
TEST(WorkbookTable, ReadsAnXlsFromAnotherWriter) {
  const std::filesystem::path file =
      std::filesystem::path(TOLVANE_SOURCE_DIR) / "tests/history/fixtures/draws.xls";
  const std::string bytes = testing::readBytes(file);
  ASSERT_TRUE(isWorkbook(bytes));
  std::vector<std::string> rows;
  const std::string failure =
      readWorkbookRows(bytes, file, [&rows](const auto& cells, size_t line) {
        std::string row = std::to_string(line) + ":";
        for (size_t i = 0; i < cells.size(); ++i) row += (i ? "|" : "") + cells[i];
        rows.push_back(row);
      });
  EXPECT_EQ(failure, "");
  EXPECT_EQ(rows,
            (std::vector<std::string>{"1:期号|开奖号码|试机号", "2:2026001|073|85",
                                      "3:2026002|1 2 3|7", "4:2026003|456|1.5", "6:共3期||"}));
}

}  // namespace
}  // namespace tolvane
