// The tables of a web page: cells, colspans, scripts and nested tables, the
// bounds on a row, the cancel, and the one table of draws of a saved
// results page.
#include "history/html_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history/draw_import.h"
#include "history/html_draw_rows.h"

namespace tolvane {
namespace {

// "table.row: cell|cell" for every row given.
std::vector<std::string> rowsOf(std::string_view html, std::string* failure = nullptr) {
  std::vector<std::string> rows;
  // The reader hands over each row as it completes it and returns a reason, empty when nothing
  // went wrong. Rows delivered before a failure stay in the list. Tables count from 0 and rows
  // from 1.
  const std::string reason =
      readHtmlTables(html, [&rows](size_t table, const auto& cells, size_t row) {
        std::string text = std::to_string(table) + "." + std::to_string(row) + ":";
        for (size_t i = 0; i < cells.size(); ++i) text += (i ? "|" : " ") + cells[i];
        rows.push_back(text);
      });
  if (failure) *failure = reason;
  return rows;
}

std::string repeated(std::string_view unit, size_t times) {
  std::string text;
  for (size_t i = 0; i < times; ++i) text += unit;
  return text;
}

TEST(HtmlTables, ReadsCellsAsABrowserShowsThem) {
  // Some expected results need a second look. A colspan of 3 gives the text once and then two
  // empty cells, hence the three bars. Entities are decoded once, so &amp;lt; ends as &lt;, and
  // &foo or &amp without a semicolon stays as written. Tables are numbered as they open but rows
  // are delivered as they close, so the innermost table 2 comes before table 0. A table inside a
  // script or comment takes no number.
  const struct {
    const char* name;
    std::string html;
    std::vector<std::string> rows;
  } cases[] = {
      {"Entities",
       "<table><tr><td>a&amp;b&nbsp;c</td><td>&#x41;&foo &amp</td></tr></table>",
       {"0.1: a&b c|A&foo &amp"}},
      {"ColspanTextOnce",
       "<tr><td colspan=\"3\">开奖号码样例</td><td>x</td></tr>",
       {"0.1: 开奖号码样例|||x"}},
      {"ScriptsStylesAndComments",
       "<SCRIPT>if (a<b) document.write('<td>no</td>')</ScRiPt><style>td{}</style><!-- <td>no"
       "</td> --><table><tr><td title=\"a>b\">1</td><td>2<br>3</td></tr></table>",
       {"0.1: 1|2 3"}},
      {"RowsNumberedWithinTheirTable",
       "<table><tr><td>nav</td></tr></table><table><tr><th>期号</th></tr><tr><td>2026001</td>"
       "</tr></table>",
       {"0.1: nav", "1.1: 期号", "1.2: 2026001"}},
      {"NestedTableIsItsOwn",
       "<table><tr><td>out<table><tr><td>in</td></tr></table></td><td>out2</td></tr></table>",
       {"1.1: in", "0.1: out|out2"}},
      {"UnclosedTagEndsTheText", "<table><tr><td>1</td><td title=\"x>2", {"0.1: 1"}},
      {"QuotedGreaterThanInEveryTag",
       "<table summary=\"a>b\"><tr class='c>d'><td title='e>f' id=\"g>h\">1</td><th "
       "data-x = \"i>j\">2</th></tr></table>",
       {"0.1: 1|2"}},
      {"TableInAScriptIsNoTable",
       "<table><tr><td>1</td></tr></table><script type=\"text/javascript\">var t = "
       "\"<table><tr><td>no</td></tr></table>\";</script><table><tr><td>2</td></tr></table>",
       {"0.1: 1", "1.1: 2"}},
      {"TableInACommentIsNoTable",
       "<!-- <table><tr><td>no</td></tr></table> --><table><tr><td>1</td></tr></table>",
       {"0.1: 1"}},
      {"MoreEntities",
       "<table><tr><td>&lt;td&gt;</td><td>&#48;&#x31;&#X32;</td><td>&quot;3&quot;</td>"
       "<td>&amp;lt;</td><td>4&nbsp;&nbsp; 5</td></tr></table>",
       {"0.1: <td>|012|\"3\"|&lt;|4 5"}},
      {"MissingCloseTags", "<table><tr><td>1<td>2<tr><td>3<th>4</table>", {"0.1: 1|2", "0.2: 3|4"}},
      {"NoCloseAtTheEnd", "<table><tr><td>2026001<td>123", {"0.1: 2026001|123"}},
      {"TagsInAnyCase", "<TABLE><Tr><TD>1</tD><td>2</TD></TR></table>", {"0.1: 1|2"}},
      {"NestedTwoDeep",
       "<table><tr><td>a<table><tr><td>b<table><tr><td>c</td></tr></table></td></tr>"
       "<tr><td>b2</td></tr></table></td><td>a2</td></tr></table>",
       {"2.1: c", "1.1: b", "1.2: b2", "0.1: a|a2"}},
  };
  for (const auto& c : cases) EXPECT_EQ(rowsOf(c.html), c.rows) << c.name;
}

TEST(HtmlTables, ARowPastTheBoundIsRefusedWithoutTakingMemory) {
  // The first row is one cell over the bound. The second has a million cells that each span 16
  // columns, 16 million in all if they were stored, so the reader must give up early.
  for (const std::string& row :
       {repeated("<td>1</td>", kMaxHtmlRowCells + 1), repeated("<td colspan=16>", 1'000'000)}) {
    std::string failure;
    const auto rows = rowsOf("<table><tr><td>2026001</td></tr><tr>" + row, &failure);
    // The row before the bad one has already been delivered when the reader gives up, so a caller
    // has to check the returned reason before using the rows.
    EXPECT_EQ(rows, std::vector<std::string>{"0.1: 2026001"});
    EXPECT_EQ(failure, "网页表格的第2行超过 1000 个单元格，不像开奖数据表，未导入。");
  }
  std::string failure;
  // A row of exactly the largest size is still accepted; the refusal starts one cell later.
  rowsOf(repeated("<td>1</td>", kMaxHtmlRowCells), &failure);
  EXPECT_EQ(failure, "");
}

TEST(HtmlTables, StopsWhenCancelled) {
  const std::string html = "<table>" + repeated("<tr><td>2026001</td><td>123</td></tr>", 40000);
  int asked = 0;
  TaskControl control;
  // Answers yes from the first question on and counts how often it is asked.
  control.cancelled = [&asked] { return ++asked > 0; };
  size_t rows = 0;
  readHtmlTables(
      html, [&rows](size_t, const auto&, size_t) { ++rows; }, control);
  // After one yes the reader must return without asking again. Some rows may have been delivered
  // by then, so the test asks only for fewer than the full 40000.
  EXPECT_EQ(asked, 1);
  EXPECT_LT(rows, 40000u);
  // The import passes the same control down, so a cancel also ends it before the last draw.
  EXPECT_TRUE(parseDrawImport(html, control).draws.size() < 40000u);
}

TEST(HtmlTables, ASavedResultsPageGivesItsDrawsAndNothingElse) {
  const std::string page =
      "<html><body><table><tr><td><a href=/>首页</a></td><td>2026年</td></tr>"
      "<tr><td>开奖公告</td><td>走势图</td></tr></table>"
      "<table><tr><td colspan=3>福彩3D开奖结果，号码如 0 1 2 所示</td></tr>"
      "<tr><th>期号</th><th>开奖日期</th><th>开奖号码</th></tr>"
      "<tr><td>2026001</td><td>2026-01-01</td><td>1 2 3</td></tr>"
      "<tr><td>2026002</td><td>2026-01-02</td><td>4 5 6</td></tr>"
      "<tr><td>2026x03</td><td>2026-01-03</td><td>7 8 9</td></tr>"
      "<tr><td colspan=3>共 98 期 <a>上一页</a> <a>下一页</a></td></tr></table></body></html>";
  // The page goes in whole, through the same call that takes delimited text. The result must come
  // from the second table: the menu table, the title with its sample digits, the headings and the
  // pager row are neither draws nor unreadable lines.
  const DrawTable table = parseDrawImport(page);
  EXPECT_EQ(table.failure, "");
  ASSERT_EQ(table.draws.size(), 2u);
  // The page has the digits apart as "1 2 3"; the draw joins them to 123.
  EXPECT_EQ(table.draws[0].issueText() + " " + table.draws[0].straightText(), "2026001 123");
  EXPECT_EQ(table.draws[1].line, 4u);  // the fourth row of its table
  // Only the damaged row is unreadable, counted within the table.
  EXPECT_EQ(table.unreadable, 1u);
  ASSERT_EQ(table.unreadableLines.size(), 1u);
  EXPECT_NE(table.unreadableLines[0].find("第5行"), std::string::npos) << table.unreadableLines[0];
}

TEST(HtmlTables, PagerRowsAreToldFromDraws) {
  // A pager word is not enough: a row that also holds an issue number is no pager row, or a draw
  // could be lost. 共计 begins like a page count but has no number, so it does not count as one
  // either.
  const struct {
    std::vector<std::string> cells;
    bool navigation;
  } cases[] = {
      {{"共 98 期 上一页 下一页"}, true}, {{"首页", "尾页"}, true}, {{"共5页"}, true},
      {{"2026001", "下一页"}, false},     {{"共计"}, false},        {{"期号", "号码"}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(isNavigationRow(c.cells), c.navigation) << c.cells[0];
}

TEST(DelimitedRows, ALineOfTooManyFieldsIsRefused) {
  size_t rows = 0;
  const auto sink = [&rows](const auto&, size_t) { ++rows; };
  // Two million commas make a second line of 2,000,001 fields between two good lines. The first
  // line is delivered and the third never is, which leaves the count at 1.
  const std::string wide = "2026001,123\n" + repeated(",", 2'000'000) + "\n2026002,456\n";
  EXPECT_EQ(readDelimitedRows(wide, ',', sink), "第2行超过 1000 个字段，不像开奖数据表，未导入。");
  EXPECT_EQ(rows, 1u);
  EXPECT_EQ(parseDrawImport(wide).failure, "第2行超过 1000 个字段，不像开奖数据表，未导入。");
  // 999 fields with a comma and a last one without make exactly 1000, which is still allowed.
  EXPECT_EQ(readDelimitedRows("a,b\n" + repeated("x,", 999) + "x\n", ',', sink), "");
}

}  // namespace
}  // namespace tolvane
