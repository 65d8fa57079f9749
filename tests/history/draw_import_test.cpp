/*
 * Checks what an import would do with the text of a table, without writing a history. The text is
 * parsed and planned against a small history made in memory, and the plan then feeds the report
 * and the question shown before an import. Tests that start from bytes decode them to UTF-8 first,
 * as the planner works on text. The first tests use a history with three draws in its last year
 * and look at single rows; the later ones give each issue a computed number, so that a wrong
 * column or a shifted numbering shows up as a mismatch.
 */
#include "history/draw_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "draw_import_test_support.h"
#include "files/gbk_text.h"
#include "files/utf8_text.h"
#include "history/history_file.h"
#include "history/table_text.h"

namespace tolvane {
namespace {

using testing::issues;
using testing::triplets;

// 2025 has 358 draws of 111; 2026 has 2026001 123, 2026002 045, 2026003 998.
DrawHistory sampleHistory() {
  // The section is parsed without its [h] line. 2025 is the only finished year here, so its 358
  // draws are the measure for whether a later year ends too early.
  return parseHistorySection("2025=" + triplets(358, '1') + "\r\n2026=123045998");
}

// Encodes UTF-8 text as UTF-16 with a byte-order mark in the chosen byte order, as input for the
// decoder.
std::string utf16(std::string_view utf8, bool littleEndian) {
  std::string out = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
  for (const char32_t code : decodeUtf8(utf8)) {
    std::vector<char32_t> units;
    if (code >= 0x10000) {
      // A code point above U+FFFF needs a surrogate pair. U+1F600 leaves 0xF600 after the
      // subtraction; its upper bits give 0xD83D and its lower ten bits 0xDE00.
      units = {0xD800 + ((code - 0x10000) >> 10), 0xDC00 + ((code - 0x10000) & 0x3FF)};
    } else {
      units = {code};
    }
    for (const char32_t unit : units) {
      const char lo = static_cast<char>(unit & 0xFF);
      const char hi = static_cast<char>(unit >> 8);
      // The two bytes of each unit change places with the byte order: 0xD83D is written as 3D D8
      // in little endian and as D8 3D in big endian.
      out.push_back(littleEndian ? lo : hi);
      out.push_back(littleEndian ? hi : lo);
    }
  }
  return out;
}

// One file and how its rows are divided. The four counts are of rows and not of issues, so an
// issue given twice with different numbers makes two conflicts.
struct ImportCase {
  const char* name;
  std::string file;
  // In the order of the issues, whatever the order of the file.
  std::vector<std::string> added;
  // A row that repeats an earlier row of the same file counts here too, even when the draw itself
  // is new.
  size_t known;
  size_t conflicts;
  size_t unreadable;
  // Rows that could be read but lie behind the point where the import stops.
  size_t afterGap;
  std::string firstReason;  // a part of the report; empty: none looked for
};

TEST(DrawImportTest, TableOfFiles) {
  // The history ends at 2026003. Rows 2026004, 2026006 and 2026007 therefore add the first and
  // leave two behind the gap. The last case needs its explicit length because the text holds a
  // NUL, which would otherwise end it. Its lone CR ends a line, so the row breaks into "2026005 1"
  // with the NUL and a separate "23", which makes two unreadable lines.
  const std::vector<ImportCase> cases = {
      {"every number form and separator, a header, blank lines, newest first",
       "期号,开奖号码\r\n2026007\t7-8-9\r\n\r\n2026006 , 6,6,6\r\n2026005  5 5 5\r\n"
       "\"2026004\",\"004\"\r\n",
       {"2026004 004", "2026005 555", "2026006 666", "2026007 789"},
       0,
       0,
       0,
       0,
       ""},
      {"known draws are counted, not added",
       "2026002 045\n2026003 998\n2026004 321\n",
       {"2026004 321"},
       2,
       0,
       0,
       0,
       ""},
      {"a known issue with another number is a conflict",
       "2026001 123\n2026002 045\n2026003 999\n2026004 321\n",
       {"2026004 321"},
       2,
       1,
       0,
       0,
       "2026003期的号码999与已有的998不同"},
      {"a gap stops the import there",
       "2026004 100\n2026006 300\n2026007 400\n",
       {"2026004 100"},
       0,
       0,
       0,
       2,
       "2026004期之后缺期（文件中下一期是2026006期）：导入停在2026004期，此后的 2 期未导入。"},
      {"a year that ends far shorter than any complete one stops the import",
       "2026004 100\n2027001 200\n2027002 201\n",
       {"2026004 100"},
       0,
       0,
       0,
       2,
       "2026年只到2026004期，比历史数据中期数最少的一年（2025年，358 "
       "期）还少：2026005期起至年末缺期"
       "：导入停在2026004期，此后的 2 期未导入。"},
      {"malformed lines are unreadable with their line number",
       "2026004 100\n2026005 78\n2026006 7,8-9\n20260X7 123\nhello\n",
       {"2026004 100"},
       0,
       0,
       4,
       0,
       "第2行无法识别：“2026005 78”"},
      {"the same issue twice with two numbers: both rejected, a gap from there",
       "2026004 100\n2026005 123\n2026005 456\n2026006 789\n",
       {"2026004 100"},
       0,
       2,
       0,
       1,
       "2026005期在文件中有两个不同的号码，视同缺期：导入停在2026004期"},
      {"a known issue given two numbers", "2026002 045\n2026002 046\n", {}, 0, 2, 0, 0, "都未导入"},
      {"the same draw twice is one draw",
       "2026004 100\n2026004 100\n",
       {"2026004 100"},
       1,
       0,
       0,
       0,
       ""},
      {"an issue the history does not have", "2024300 123\n", {}, 0, 1, 0, 0, "不在历史数据中"},
      {"issue number 000 is no issue", "2026000 123\n", {}, 0, 0, 1, 0, "第1行无法识别"},
      {"lines ended by CR alone",
       "2026004 100\r2026005 101\r",
       {"2026004 100", "2026005 101"},
       0,
       0,
       0,
       0,
       ""},
      {"control characters are escaped in the echo",
       std::string("2026004 100\n2026005 1\0\r23\n", 25),
       {"2026004 100"},
       0,
       0,
       2,
       0,
       "第2行无法识别：“2026005 1\\x00”"},
  };
  for (const ImportCase& c : cases) {
    SCOPED_TRACE(c.name);
    const DrawImportPlan plan = planDrawImportText(sampleHistory(), c.file);
    EXPECT_EQ(plan.refusal, "");
    EXPECT_EQ(issues(plan.toAdd), c.added);
    EXPECT_EQ(plan.known, c.known);
    EXPECT_EQ(plan.conflicts, c.conflicts);
    EXPECT_EQ(plan.unreadable, c.unreadable);
    EXPECT_EQ(plan.afterGap, c.afterGap);
    // Consent is needed as soon as something in the file is left out. Known draws and repeated
    // rows lose nothing and do not count.
    EXPECT_EQ(plan.needsConsent(),
              c.conflicts + c.unreadable + c.afterGap > 0 || !plan.gap.empty());
    const std::string report = drawImportReport(plan);
    EXPECT_TRUE(isValidUtf8(report));
    // Text from the file is echoed in the report, so a CR or NUL in it must not get through
    // unescaped.
    EXPECT_EQ(report.find('\r'), std::string::npos);
    EXPECT_EQ(report.find('\0'), std::string::npos);
    if (!c.firstReason.empty()) {
      EXPECT_NE(report.find(c.firstReason), std::string::npos) << report;
    }
  }
}

TEST(DrawImportTest, AnEmptyHistoryTakesAYearFromItsFirstIssue) {
  // With no latest draw to follow on from, a year has to begin at issue 001.
  EXPECT_EQ(
      issues(planDrawImport(DrawHistory(), parseDrawImport("2026001 111\n2026002 222")).toAdd),
      (std::vector<std::string>{"2026001 111", "2026002 222"}));
  // Issues 001 to 004 would be skipped, so the row counts as lying behind a gap and nothing is
  // added.
  const DrawImportPlan late = planDrawImport(DrawHistory(), parseDrawImport("2026005 111"));
  EXPECT_TRUE(late.toAdd.empty());
  EXPECT_EQ(late.afterGap, 1u);
  EXPECT_TRUE(late.needsConsent());
}

TEST(DrawImportTest, TheReportShowsTheCountsTheColumnsAndTheFirstFewReasons) {
  std::string file = "期号,号码\n2026004,100\n";
  // These issues have only five digits, 20260 to 20267, and the number is no number either, so all
  // eight rows are unreadable.
  for (int i = 0; i < 8; ++i) file += "2026" + std::to_string(i) + ",bad\n";
  const DrawImportPlan plan = planDrawImport(sampleHistory(), parseDrawImport(file));
  // The list of reasons is capped, while the count in the report still says eight.
  EXPECT_EQ(plan.unreadableReasons.size(), kImportReasonsShown);
  const std::string report = drawImportReport(plan);
  // Searching backwards from position 0 can match only at the start, so this checks that the
  // report begins with the counts and the columns.
  EXPECT_EQ(report.rfind("新增 1 期，已有 0 期，冲突 0 期，无法识别 8 行。\n"
                         "期号取自“期号”列，号码取自“号码”列，其余列未用"
                         "（文件与历史数据没有相同的期，号码列无法核对）。",
                         0),
            0u)
      << report;
  EXPECT_NE(report.find("……（其余无法识别的行略）"), std::string::npos);
}

// Which box an import shows: a told text, a question, a preview table or
// none, with the counts it quotes.
TEST(DrawImportTest, TheQuestionBeforeAnImportFollowsThePlanAndTheSource) {
  // A plan's source and the box that should follow from it. The source matters because pasted
  // draws are shown in a table before they are imported, while a clean file goes in without a
  // question.
  struct QuestionCase {
    const char* name;
    std::string file;
    bool pasted;
    bool nothingNew;
    // Set only when there is nothing to import: Ok if all was known already, Error if a conflict
    // was among the rows.
    SoundCue cue;
    bool previewed;
    std::string ending;  // of the text; empty: no question at all
  };
  // In the cases with a bad row, 2026005 has x for a number, so the question must quote one draw
  // and not two. The wording differs as well: a paste speaks of the draws in the table, a file of
  // how many will be added.
  const std::vector<QuestionCase> cases = {
      {"clean file", "2026004 100\n2026005 200", false, false, SoundCue::None, false, ""},
      {"clean paste", "2026004 100\n2026005 200", true, false, SoundCue::None, true,
       "\n\n导入表中的 2 期吗？"},
      {"file with a bad row", "2026004 100\n2026005 x", false, false, SoundCue::None, false,
       "\n\n冲突、缺期和无法识别的行不会导入。将新增 1 期。仍然导入吗？"},
      {"paste with a bad row", "2026004 100\n2026005 x", true, false, SoundCue::None, true,
       "\n\n冲突、缺期和无法识别的行不会导入。导入表中的 1 期吗？"},
      {"nothing new", "2026003 998", true, true, SoundCue::Ok, false, ""},
      {"nothing new but a conflict", "2026002 045\n2026003 111", false, true, SoundCue::Error,
       false, ""},
  };
  for (const QuestionCase& c : cases) {
    SCOPED_TRACE(c.name);
    const DrawImportPlan plan = planDrawImportText(sampleHistory(), c.file);
    const DrawImportQuestion question = drawImportQuestion(plan, c.pasted);
    EXPECT_EQ(question.nothingNew, c.nothingNew);
    EXPECT_EQ(question.cue, c.cue);
    // A preview is recognised by its column titles; without them no table is shown.
    EXPECT_EQ(!question.columns.empty(), c.previewed);
    // This has to be tested first: the cases with nothing new also have an empty ending, but they
    // do show a text.
    if (c.nothingNew) {
      EXPECT_EQ(question.text, "没有可导入的新开奖数据。\n" + drawImportReport(plan));
    } else if (c.ending.empty()) {
      EXPECT_EQ(question.text, "");
    } else {
      EXPECT_EQ(question.text, drawImportReport(plan) + c.ending);
    }
    if (c.previewed) {
      EXPECT_EQ(question.rows.size(), plan.toAdd.size());
      // A table row holds the issue, the number and the word for a new draw, in the order of the
      // plan.
      EXPECT_EQ(question.rows.front(), (std::vector<std::string>{"2026004", "100", "新增"}));
    }
  }
}

TEST(DrawImportTest, GbkUtf8AndUtf16FilesDecodeAlike) {
  const std::string text = "期号\t号码\r\n2026004\t1 2 3\r\n";
  // GBK carries no mark, so it has to be told from UTF-8 by the bytes themselves.
  EXPECT_EQ(decodeOwnedTableBytes(utf8ToGbk(text)), text);
  EXPECT_EQ(decodeOwnedTableBytes("\xEF\xBB\xBF" + text), text);
  EXPECT_EQ(decodeOwnedTableBytes(text), text);
  EXPECT_EQ(decodeOwnedTableBytes(utf16(text, true)), text);
  EXPECT_EQ(decodeOwnedTableBytes(utf16(text, false)), text);
  // The emoji takes two UTF-16 units, which must come back as one code point and not as two
  // halves.
  EXPECT_EQ(decodeOwnedTableBytes(utf16("\xF0\x9F\x98\x80", true)), "\xF0\x9F\x98\x80");
  // This is a first half of a surrogate pair with nothing after it. It has no UTF-8 form, yet the
  // result must still be valid UTF-8. The length is given because the third byte is NUL.
  EXPECT_TRUE(isValidUtf8(decodeOwnedTableBytes(std::string("\xFF\xFE\x00\xD8", 4))));
}

// The kinds of files people have, against a history of 2025 (358 draws)
// and 2026001..2026005.
class DrawImportKindsTest : public ::testing::Test {
 protected:
  // Gives each issue a fixed number, so a draw can be checked without a table of answers. The
  // product wraps around in 32 bits, which is well defined for unsigned values; 2026001 leaves 31,
  // padded to 031. Issues next to each other get different numbers, so a shift by one draw cannot
  // pass as a match.
  static std::string numberOf(uint32_t issue) {
    const uint32_t n = (issue * 7919u) % 1000u;
    std::string text = std::to_string(n);
    return std::string(3 - text.size(), '0') + text;
  }
  // Ends at 2026005, so 2026006 is the next issue an import can add.
  static DrawHistory history() {
    std::string section = "2025=";
    for (uint32_t i = 1; i <= 358; ++i) section += numberOf(2025000 + i);
    section += "\r\n2026=";
    for (uint32_t i = 1; i <= 5; ++i) section += numberOf(2026000 + i);
    return parseHistorySection(section);
  }
  // 2025350..2025358, 2026001..2026008.
  static std::vector<uint32_t> issueRange() {
    // These are 17 issues: nine of 2025 and five of 2026 are known, three are new. That is where
    // the 3 added and 14 known in the cases below come from.
    std::vector<uint32_t> out;
    for (uint32_t i = 350; i <= 358; ++i) out.push_back(2025000 + i);
    for (uint32_t i = 1; i <= 8; ++i) out.push_back(2026000 + i);
    return out;
  }
};

// A file as raw bytes, in its own encoding and layout, with the split of its rows and the columns
// the import should name.
struct KindCase {
  const char* name;
  std::string bytes;
  size_t added;
  size_t known;
  size_t conflicts;
  size_t unreadable;
  size_t afterGap;
  std::string columns;   // a part of the columns' text
  bool refused = false;  // the numbers disagree with most known draws
};

TEST_F(DrawImportKindsTest, EachKindImportsTheDrawsAfterTheLatestOne) {
  // Builds the body of a file by calling the given function for each issue of the range with its
  // number.
  const auto rows = [](const std::function<std::string(uint32_t, const std::string&)>& row,
                       bool newestFirst = false) {
    std::vector<uint32_t> range = issueRange();
    if (newestFirst) std::reverse(range.begin(), range.end());
    std::string text;
    for (const uint32_t issue : range) text += row(issue, numberOf(issue));
    return text;
  };
  // Puts a separator between the three digits: 948 with a comma becomes 9,4,8, which serves as
  // three columns or as one quoted field.
  const auto spaced = [](const std::string& number, const std::string& between) {
    return std::string(1, number[0]) + between + number[1] + between + number[2];
  };

  std::vector<KindCase> cases;
  cases.push_back({"期号,日期,号码 oldest first",
                   "期号,日期,号码\n" + rows([](uint32_t issue, const std::string& number) {
                     return std::to_string(issue) + ",2026-01-01," + number + "\n";
                   }),
                   3, 14, 0, 0, 0, "期号取自“期号”列，号码取自“号码”列"});
  cases.push_back({"digit columns with the number column empty in the latest rows",
                   "issue,date,hundreds,tens,ones,number,raw\n" +
                       rows([&spaced](uint32_t issue, const std::string& number) {
                         // From 2026004 on the number column is empty, which covers all three new
                         // draws. Read from that column, none of them could be imported; only the
                         // three digit columns have every row.
                         const bool latest = issue > 2026003;
                         return std::to_string(issue) + ",2026-01-01," + spaced(number, ",") + "," +
                                (latest ? "" : number) + ",\"" + spaced(number, " ") +
                                " 5 2 6 2 2 0 0\"\n";
                       }),
                   3, 14, 0, 0, 0, "“hundreds”列、“tens”列、“ones”列"});
  {
    // Newest first with a byte-order mark, quoted "9,4,8" and a Python list;
    // 2026007 is missing and 2025 is numbered one draw apart.
    std::string text = "\xEF\xBB\xBFterm,draw_time,draw_result,numbers\r\n";
    std::vector<uint32_t> range = issueRange();
    std::reverse(range.begin(), range.end());
    for (const uint32_t issue : range) {
      if (issue == 2026007) continue;
      // The rows of 2025 carry the number of the following issue, those of 2026 their own. So only
      // the five known draws of 2026 agree with the history.
      const std::string number = numberOf(issue < 2026000 ? issue + 1 : issue);
      text += std::to_string(issue) + ",2026-08-21 21:15:00,\"" + spaced(number, ",") + "\",\"['" +
              spaced(number, "', '") + "']\"\r\n";
    }
    // Ten more shifted rows bring the disagreeing draws to 19 against 5, which makes the whole
    // file refused instead of listing conflicts.
    for (uint32_t i = 340; i < 350; ++i) {
      const std::string number = numberOf(2025000 + i + 1);
      text += std::to_string(2025000 + i) + ",2025-01-01 21:15:00,\"" + spaced(number, ",") +
              "\",\"[]\"\r\n";
    }
    // The counts are zeros because a refused case is checked by its message alone.
    cases.push_back({"newest first, a gap and a year renumbered over most of the known draws", text,
                     0, 0, 0, 0, 0, "", true});
  }
  // The same table is used in three encodings. Its last column holds three digits as well, so the
  // header has to decide which one is the draw.
  const std::string tabbed =
      "期数\t开奖号码\t试机号\r\n" + rows([](uint32_t issue, const std::string& number) {
        return std::to_string(issue) + "\t" + number + "\t" + "123\r\n";
      });
  cases.push_back({"tab-separated GBK", utf8ToGbk(tabbed), 3, 14, 0, 0, 0, "“开奖号码”列"});
  cases.push_back({"UTF-16 LE", utf16(tabbed, true), 3, 14, 0, 0, 0, "“期数”列"});
  cases.push_back({"UTF-16 BE", utf16(tabbed, false), 3, 14, 0, 0, 0, "“期数”列"});
  // The test number 456 looks like a draw, but the three digit columns after it are the ones to
  // use.
  cases.push_back({"百位 十位 个位 with a test number",
                   utf8ToGbk("开奖期号;试机号;百位;十位;个位;销售额\r\n" +
                             rows([&spaced](uint32_t issue, const std::string& number) {
                               return std::to_string(issue) + ";456;" + spaced(number, ";") +
                                      ";12345678\r\n";
                             })),
                   3, 14, 0, 0, 0, "“百位”列、“十位”列、“个位”列"});
  // Without a header the columns are judged by their content. The last one has seven digits, just
  // like an issue, and must not be taken for it.
  cases.push_back({"no header: three one-digit columns guessed",
                   rows([&spaced](uint32_t issue, const std::string& number) {
                     return std::to_string(issue) + " 2026-01-01 " + spaced(number, " ") +
                            " 5000000\n";
                   }),
                   3, 14, 0, 0, 0, "期号取自第1列，号码取自第3列、第4列、第5列"});
  // The title row above the header spans the table and must not be read as the header. The digits
  // sit in separate spans and have to be joined to one number within their cell.
  cases.push_back({"an HTML table with a title row and a header",
                   "<html><body><table><tr><td colspan=\"3\">3D开奖</td></tr>"
                   "<tr><th>期号</th><th>开奖日期</th><th>开奖号码</th></tr>" +
                       rows([](uint32_t issue, const std::string& number) {
                         return "<tr><td>" + std::to_string(issue) +
                                "</td><td>2026-01-01</td><td><span>" + number.substr(0, 1) +
                                "</span><span>" + number.substr(1, 1) + "</span><span>" +
                                number.substr(2) + "</span></td></tr>";
                       }) +
                       "</table></body></html>",
                   3, 14, 0, 0, 0, "“开奖号码”列"});
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Decoding comes first, as it does for a file: the planner expects UTF-8 text.
    const DrawImportPlan plan = planDrawImportText(history(), decodeOwnedTableBytes(c.bytes));
    if (c.refused) {
      EXPECT_NE(plan.refusal.find("“draw_result”列与历史数据相符 5 期"), std::string::npos)
          << plan.refusal;
      continue;
    }
    EXPECT_EQ(plan.refusal, "");
    EXPECT_EQ(plan.toAdd.size(), c.added) << drawImportReport(plan);
    EXPECT_EQ(plan.known, c.known);
    EXPECT_EQ(plan.conflicts, c.conflicts);
    EXPECT_EQ(plan.unreadable, c.unreadable);
    EXPECT_EQ(plan.afterGap, c.afterGap);
    EXPECT_NE(plan.columns.find(c.columns), std::string::npos) << plan.columns;
    // The counts alone could be right with numbers from the wrong column, so each new draw is
    // compared with the number of its issue.
    for (const PackedDraw& draw : plan.toAdd) EXPECT_EQ(draw.straightText(), numberOf(draw.issue));
  }
}

TEST_F(DrawImportKindsTest, ARenumberedYearIsOneSentenceWithItsShiftAndTheGapIsNamed) {
  std::string text;
  // 59 rows, 2025358 down to 2025300, each with the number of the issue before it, so the file
  // runs one draw behind the history for this part of the year.
  for (uint32_t i = 358; i >= 300; --i)
    text += std::to_string(2025000 + i) + " " + numberOf(2025000 + i - 1) + "\n";
  // These 199 rows agree with the history and outweigh the 59 shifted ones, so the file is not
  // refused as a whole.
  for (uint32_t i = 1; i < 200; ++i)
    text += std::to_string(2025000 + i) + " " + numberOf(2025000 + i) + "\n";
  // 2026001 is 031 in the history, so 999 is a conflict that no shift explains. 2026006 is new and
  // 2026008 lies behind the gap at 2026007.
  text += "2026003 " + numberOf(2026003) + "\n2026001 999\n2026008 123\n2026006 " +
          numberOf(2026006) + "\n";
  const DrawImportPlan plan = planDrawImportText(history(), text);
  ASSERT_EQ(plan.refusal, "");
  EXPECT_EQ(issues(plan.toAdd), (std::vector<std::string>{"2026006 " + numberOf(2026006)}));
  const std::string report = drawImportReport(plan);
  EXPECT_NE(report.find("文件中2025年有 59 期的号码是历史数据前 1 期的号码（如文件的2025300期是"
                        "历史数据的2025299期）：这个文件对该年的期号编排与历史数据错开了 1 期"),
            std::string::npos)
      << report;
  // The file begins with 2025358, yet 2025300 is the one listed: conflicts are listed by issue,
  // only the first few of them, and the shift is told in one sentence.
  EXPECT_NE(report.find("2025300期的号码"), std::string::npos) << "the first are listed";
  EXPECT_NE(report.find("2026006期之后缺期（文件中下一期是2026008期）"), std::string::npos);
  EXPECT_EQ(report.find("2025358期的号码"), std::string::npos) << "listed one by one";
  EXPECT_NE(report.find("其余冲突略"), std::string::npos) << "2026001 is not explained";
}

}  // namespace
}  // namespace tolvane
