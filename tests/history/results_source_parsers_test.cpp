// The strict readers of the two public sources' answers: every answer that
// is not wholly of its shape is refused with a reason, never read in part.
#include "history/results_source_parsers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvane {
namespace {

// The total is pasted in as raw JSON, so a case can pass -1, 1.5 or a quoted "1" and get a field
// of the wrong kind. The default of 2 is not tied to the rows given.
std::string page(const std::string& rows, const std::string& total = "2") {
  return R"({"state":0,"message":"查询成功","total":)" + total +
         R"(,"pageNum":1,"pageSize":30,"result":[)" + rows + "]}";
}

// Code and red are raw JSON values too, quotes included: a quoted "2026298" gives a string, a bare
// 2026298 gives a number, which the reader refuses as a row without an issue.
std::string row(const std::string& code, const std::string& red) {
  // The date ends in a bracket followed by a quote, which would close a plain raw string early;
  // the j delimiter keeps it inside the literal.
  return R"({"name":"3d","code":)" + code + R"j(,"date":"2026-10-25(日)","red":)j" + red +
         R"(,"blue":"","prizegrades":[{"type":1}]})";
}

// The rows go in newest first, 2026298 before 2026297, and must come out oldest first. Blanks
// around the digits are dropped, so " 0 , 0 , 1 " reads as 001.
TEST(OfficialNoticePage, ReadsTheRowsInIssueOrderIgnoringOtherFields) {
  const Result<OfficialNoticePage> read = parseOfficialNoticePage(
      page(row(R"("2026298")", R"("5,2,8")") + "," + row(R"("2026297")", R"(" 0 , 0 , 1 ")")));
  ASSERT_TRUE(read) << read.message();
  EXPECT_EQ(read->total, 2u);
  EXPECT_EQ(read->draws,
            (std::vector<SourceDraw>{{2026297, {'0', '0', '1'}}, {2026298, {'5', '2', '8'}}}));
  // A null result beside a total of 0 is a whole answer with no draws, not a broken one.
  EXPECT_TRUE(parseOfficialNoticePage(R"({"state":0,"total":0,"result":null})"));
}

TEST(OfficialNoticePage, RefusesWhatIsNotAWholeAnswer) {
  struct Case {
    std::string answer;
    std::string reason;
  };
  const std::string good = row(R"("2026298")", R"("5,2,8")");
  // The reasons count rows from 1 until the issue is known and name the issue after that. Seven
  // digits alone do not make an issue: 2026000 has draw number 0 and 0202001 starts with a zero,
  // so both are refused.
  const std::vector<Case> cases{
      {page(good).substr(0, 60), "回答不是开奖公告（不是 JSON 对象）"},  // cut off
      {"", "回答不是开奖公告（不是 JSON 对象）"},
      {"[1,2,3]", "回答不是开奖公告（不是 JSON 对象）"},
      {std::string(5000, '[') + std::string(5000, ']'), "回答不是开奖公告（嵌套过深）"},
      {std::string(kMaxOfficialPageBytes + 1, ' '), "回答太大，不是开奖公告"},
      {R"({"state":1,"message":"请求过于频繁","total":0})", "接口回答查询未成功：请求过于频繁"},
      {R"({"state":"0","total":1,"result":[]})", "接口回答查询未成功"},
      {page(good, R"("1")"), "回答中没有有效的总期数（total）"},
      {page(good, "-1"), "回答中没有有效的总期数（total）"},
      {page(good, "1.5"), "回答中没有有效的总期数（total）"},
      {R"({"total":1,"result":{"code":"2026298"}})", "回答中的开奖结果（result）不是列表"},
      {R"({"total":1})", "回答中没有开奖结果（result）"},
      {page("7"), "第1条结果不是开奖记录"},
      {page(R"({"name":"ssq","code":"2026298","red":"01,02,03"})"), "第1条结果不是福彩3D的开奖"},
      {page(row("2026298", R"("5,2,8")")), "第1条结果没有期号（code）"},
      {page(row(R"("202629")", R"("5,2,8")")), "第1条结果的期号“202629”不是期号"},
      {page(row(R"("2026000")", R"("5,2,8")")), "第1条结果的期号“2026000”不是期号"},
      {page(row(R"("0202001")", R"("5,2,8")")), "第1条结果的期号“0202001”不是期号"},
      {page(row(R"("２０２６２９８")", R"("5,2,8")")), "第1条结果的期号“２０２６２９８”不是期号"},
      {page(row(R"("2026298")", "528")), "2026298期没有开奖号码（red）"},
      {page(row(R"("2026298")", R"("5,2,10")")),
       "2026298期的开奖号码“5,2,10”不是三个 0 到 9 的数字"},
      {page(row(R"("2026298")", R"("5,2")")), "2026298期的开奖号码“5,2”不是三个 0 到 9 的数字"},
      {page(row(R"("2026298")", R"("5,2,8,")")),
       "2026298期的开奖号码“5,2,8,”不是三个 0 到 9 的数字"},
      {page(row(R"("2026298")", R"("5,-2,8")")),
       "2026298期的开奖号码“5,-2,8”不是三个 0 到 9 的数字"},
      {page(good + "," + row(R"("2026298")", R"("5,2,9")")),
       "2026298期有两个不同的号码（528和529）"},
  };
  for (const Case& c : cases) {
    // Some answers run to thousands of bytes and more, so the trace shows the first 120.
    SCOPED_TRACE(c.answer.substr(0, 120));
    const Result<OfficialNoticePage> read = parseOfficialNoticePage(c.answer);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.message(), c.reason);
  }
  // The same row twice is one draw.
  const Result<OfficialNoticePage> twice = parseOfficialNoticePage(page(good + "," + good));
  ASSERT_TRUE(twice);
  // The total still says 2 here, so the reader does not hold it against the number of draws it
  // returns.
  EXPECT_EQ(twice->draws.size(), 1u);
}

// Blanks and tabs both separate fields, and CR LF and LF both end a line. The first three digits
// after the date are the draw and the digits behind them are left out, so the first line gives
// 073.
TEST(ResultsArchive, ReadsEveryLineOldestFirst) {
  const Result<std::vector<SourceDraw>> read = parseResultsArchive(
      "2002001 2002-01-01 0 7 3 5 2 6 2 2 0 0 0 0 0 0\r\n"
      "2002002\t2002-01-02\t9 1 4 1 1 1\r\n"
      "2002002 2002-01-02 9 1 4 1 1 1\n"  // the same line again
      "\n");
  ASSERT_TRUE(read) << read.message();
  EXPECT_EQ(*read,
            (std::vector<SourceDraw>{{2002001, {'0', '7', '3'}}, {2002002, {'9', '1', '4'}}}));
  EXPECT_TRUE(parseResultsArchive("")->empty());
}

TEST(ResultsArchive, RefusesTheWholeTextForOneWrongLine) {
  struct Case {
    std::string text;
    std::string reason;
  };
  const std::string first = "2002001 2002-01-01 0 7 3 5\n";
  const std::string notADraw = "不是“期号 日期 三个数字”的开奖数据";
  const std::vector<Case> cases{
      {first + "2002002 2002-01-0", "第2行" + notADraw},  // cut off
      {first + "2002002 2002-01-02 9 1", "第2行" + notADraw},
      {first + "2002002 2002-01-02 9 1 10 4\n", "第2行" + notADraw},
      {first + "2002002 2002-01-02 9 a 1 4\n", "第2行" + notADraw},
      {first + "2002002 02-01-2002 9 1 1 4\n", "第2行" + notADraw},
      {first + "200200 2002-01-02 9 1 1 4\n", "第2行" + notADraw},
      {"<html><body>404</body></html>\n", "第1行" + notADraw},
      {"0202001 2002-01-01 0 7 3 5\n", "第1行" + notADraw},
      {"期号 日期 百 十 个\n" + first, "第1行" + notADraw},
      {first + "2002001 2002-01-01 0 7 4 5\n", "第2行 2002001期有两个不同的号码（073和074）"},
      {first + "2002003 2002-01-03 1 1 1 5\n2002002 2002-01-02 1 1 1 5\n",
       "第3行的期号2002002不在上一期2002003之后"},
      {std::string(kMaxArchiveBytes + 1, '\n'), "文件太大，不是开奖数据文件"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 120));
    const Result<std::vector<SourceDraw>> read = parseResultsArchive(c.text);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.message(), c.reason);
  }
}

}  // namespace
}  // namespace tolvane
