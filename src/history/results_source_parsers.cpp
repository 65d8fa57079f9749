/*
 * Turns the raw text of two kinds of source, a JSON page and a plain archive, into draws in rising
 * issue order. Both parsers check the size first, pass issues through strictIssue and refuse the
 * whole text at the first bad row, with a reason that says where it is. The JSON path collects
 * rows in a map, which sorts them and exposes conflicts; the archive path demands that its lines
 * already rise.
 */
#include "history/results_source_parsers.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "base/ascii_text.h"
#include "files/utf8_text.h"

namespace tolvane {
namespace {

using Json = nlohmann::json;

// Deeper nesting is no answer of the interface, whose rows nest three deep;
// refusing it first keeps a hostile answer from building a deep tree.
constexpr size_t kMaxJsonDepth = 32;
// A page holds at most its page size; a few more are tolerated in case the
// interface rounds, far more are no page.
constexpr size_t kMaxOfficialRows = 4 * kOfficialPageSize;
// No draw history comes near this many rows of interface answers.
constexpr uint64_t kMaxOfficialTotal = 1'000'000;

// A piece of an answer shown in a reason: whole characters, not too many,
// control characters as "?" .
std::string shown(std::string_view text) {
  constexpr size_t kShown = 20;
  // Repairing the text first lets the later steps count and cut whole characters. The bytewise
  // replacement cannot damage a character, because bytes below 0x20 do not occur inside a
  // multi-byte UTF-8 sequence.
  std::string valid = validUtf8(text);
  for (char& c : valid)
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  if (characterCount(valid) <= kShown) return valid;
  return firstCharacters(valid, kShown) + "…";
}

// A linear scan that needs no tree, so it can run before the parser. Brackets inside strings do
// not count, and tracking the backslash keeps an escaped quote from ending the string too early.
bool nestsTooDeep(std::string_view text) {
  size_t depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // Depth 32 still passes; the 33rd open bracket ends the scan.
      if (++depth > kMaxJsonDepth) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return false;
}

// "5,2,8" (blanks around the digits allowed): the three digits in drawn order.
std::optional<std::array<char, 3>> officialNumber(std::string_view text) {
  std::array<char, 3> digits{};
  size_t count = 0;
  // Digits and commas must alternate. "52,8" fails at the 2, where a comma is due, "5,2,8,1" fails
  // at the fourth digit, and "5,2,8," fails at the end because a digit is still wanted.
  bool wantDigit = true;
  for (const char c : text) {
    if (c == ' ') continue;
    if (wantDigit) {
      if (!isDigit(c) || count == 3) return std::nullopt;
      digits[count++] = c;
      wantDigit = false;
    } else {
      if (c != ',') return std::nullopt;
      wantDigit = true;
    }
  }
  if (count != 3 || wantDigit) return std::nullopt;
  return digits;
}

template <class T>
Result<T> refusedAnswer(std::string reason) {
  return Result<T>::refused(std::move(reason));
}

// Keeps one draw per issue: a repeat with the same number is dropped, one
// with another number refuses the answer (neither number can be trusted).
std::string addUnique(std::map<uint32_t, std::array<char, 3>>& draws, const SourceDraw& draw) {
  // emplace leaves an existing entry alone, so at->second is the number seen first. An empty
  // string means no conflict.
  const auto [at, added] = draws.emplace(draw.issue, draw.straight);
  if (added || at->second == draw.straight) return {};
  return draw.issueText() + "期有两个不同的号码（" +
         std::string(at->second.begin(), at->second.end()) + "和" + draw.straightText() + "）";
}

}  // namespace

uint32_t strictIssue(std::string_view text) {
  // The length check also bounds the sum below: seven digits give at most 9999999, which fits. 0
  // can mean "no issue" because year and sequence checks exclude it; 2026000 and 1999001 both give
  // 0.
  if (text.size() != 7 || !std::all_of(text.begin(), text.end(), isDigit)) return 0;
  uint32_t issue = 0;
  for (const char c : text) issue = issue * 10 + static_cast<uint32_t>(c - '0');
  const uint32_t year = issue / 1000;
  return issue % 1000 == 0 || year < kFirstIssueYear || year > kLastIssueYear ? 0 : issue;
}

Result<OfficialNoticePage> parseOfficialNoticePage(std::string_view text) {
  using Page = OfficialNoticePage;
  // The order matters: size and nesting are checked on the raw text, before the parser spends
  // memory on it.
  if (text.size() > kMaxOfficialPageBytes) return refusedAnswer<Page>("回答太大，不是开奖公告");
  if (nestsTooDeep(text)) return refusedAnswer<Page>("回答不是开奖公告（嵌套过深）");
  // With exceptions off, malformed JSON comes back as a discarded value, which the next check
  // turns into a refusal.
  const Json answer = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (answer.is_discarded() || !answer.is_object())
    return refusedAnswer<Page>("回答不是开奖公告（不是 JSON 对象）");
  // A missing "state" is accepted, but one that is present must be the integer 0. The interface's
  // own message is quoted only through shown, which limits its length and control characters.
  if (const auto state = answer.find("state"); state != answer.end()) {
    if (!state->is_number_integer() || state->get<int64_t>() != 0) {
      const auto message = answer.find("message");
      const std::string said = message != answer.end() && message->is_string()
                                   ? "：" + shown(message->get_ref<const std::string&>())
                                   : std::string();
      return refusedAnswer<Page>("接口回答查询未成功" + said);
    }
  }
  Page page;
  const auto total = answer.find("total");
  // The total is required because askOfficialInterface derives the number of pages and its
  // completeness check from it. The type is tested before the value is read as a number.
  if (total == answer.end() || !total->is_number_integer() || total->get<int64_t>() < 0 ||
      total->get<uint64_t>() > kMaxOfficialTotal)
    return refusedAnswer<Page>("回答中没有有效的总期数（total）");
  page.total = total->get<uint64_t>();
  const auto rows = answer.find("result");
  if (rows == answer.end() || rows->is_null()) {
    // No rows is a valid answer only when nothing is announced; a total of 5 without rows is
    // refused.
    if (page.total == 0) return page;
    return refusedAnswer<Page>("回答中没有开奖结果（result）");
  }
  if (!rows->is_array()) return refusedAnswer<Page>("回答中的开奖结果（result）不是列表");
  if (rows->size() > kMaxOfficialRows)
    return refusedAnswer<Page>("一页回答了 " + std::to_string(rows->size()) +
                               " 期，多于一页所能有的");
  std::map<uint32_t, std::array<char, 3>> unique;
  size_t row = 0;
  for (const Json& draw : *rows) {
    ++row;
    const std::string where = "第" + std::to_string(row) + "条结果";
    if (!draw.is_object()) return refusedAnswer<Page>(where + "不是开奖记录");
    const auto name = draw.find("name");
    // "name" may be absent, but any value other than "3d" would mix another game's numbers into
    // the history.
    if (name != draw.end() && !(name->is_string() && name->get_ref<const std::string&>() == "3d"))
      return refusedAnswer<Page>(where + "不是福彩3D的开奖");
    const auto code = draw.find("code");
    const auto red = draw.find("red");
    if (code == draw.end() || !code->is_string())
      return refusedAnswer<Page>(where + "没有期号（code）");
    const std::string& issueText = code->get_ref<const std::string&>();
    const uint32_t issue = strictIssue(issueText);
    if (issue == 0) return refusedAnswer<Page>(where + "的期号“" + shown(issueText) + "”不是期号");
    if (red == draw.end() || !red->is_string())
      return refusedAnswer<Page>(issueText + "期没有开奖号码（red）");
    const std::string& numberText = red->get_ref<const std::string&>();
    const auto number = officialNumber(numberText);
    if (!number)
      return refusedAnswer<Page>(issueText + "期的开奖号码“" + shown(numberText) +
                                 "”不是三个 0 到 9 的数字");
    const SourceDraw parsed{issue, *number};
    if (std::string twice = addUnique(unique, parsed); !twice.empty())
      return refusedAnswer<Page>(std::move(twice));
  }
  // The map yields rising issues whatever order the rows came in.
  for (const auto& [issue, straight] : unique) page.draws.push_back({issue, straight});
  return page;
}

Result<std::vector<SourceDraw>> parseResultsArchive(std::string_view text) {
  using Draws = std::vector<SourceDraw>;
  if (text.size() > kMaxArchiveBytes) return refusedAnswer<Draws>("文件太大，不是开奖数据文件");
  Draws draws;
  size_t lineNumber = 0;
  while (!text.empty()) {
    // Without a further line feed, find gives npos and the minimum makes the rest of the text the
    // last line. For "ab\ncd" the steps remove 3 and then 2 characters, which ends the loop.
    const size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::vector<std::string_view> fields;
    // Splitting stops at the fifth field, so later columns are never examined.
    while (!line.empty() && fields.size() < 5) {
      const size_t start = line.find_first_not_of(" \t");
      if (start == std::string_view::npos) break;
      line.remove_prefix(start);
      const size_t length = std::min(line.find_first_of(" \t"), line.size());
      fields.push_back(line.substr(0, length));
      line.remove_prefix(length);
    }
    if (fields.empty()) continue;  // a blank line, such as the last one
    const std::string where = "第" + std::to_string(lineNumber) + "行";
    const uint32_t issue = strictIssue(fields[0]);
    // Only the shape of the date is checked; its value is neither stored nor compared with the
    // issue.
    const auto isDate = [](std::string_view date) {
      return date.size() == 10 && date[4] == '-' && date[7] == '-' &&
             std::all_of(date.begin(), date.begin() + 4, isDigit) && isDigit(date[5]) &&
             isDigit(date[6]) && isDigit(date[8]) && isDigit(date[9]);
    };
    const auto isDigitField = [](std::string_view field) {
      return field.size() == 1 && isDigit(field[0]);
    };
    // The field count has to be tested first, since the tests after it read fields 1 to 4.
    if (fields.size() < 5 || issue == 0 || !isDate(fields[1]) || !isDigitField(fields[2]) ||
        !isDigitField(fields[3]) || !isDigitField(fields[4]))
      return refusedAnswer<Draws>(where + "不是“期号 日期 三个数字”的开奖数据");
    const SourceDraw draw{issue, {fields[2][0], fields[3][0], fields[4][0]}};
    // Comparing with the last kept draw is enough, as the list rises strictly. After 2002007, an
    // identical line is skipped, the same issue with another number is refused, and 2002005 is
    // refused as out of order. askResultsArchive relies on this order for its binary search.
    if (!draws.empty() && issue <= draws.back().issue) {
      if (draw == draws.back()) continue;  // the same line twice
      if (issue == draws.back().issue)
        return refusedAnswer<Draws>(where + " " + draw.issueText() + "期有两个不同的号码（" +
                                    draws.back().straightText() + "和" + draw.straightText() +
                                    "）");
      return refusedAnswer<Draws>(where + "的期号" + draw.issueText() + "不在上一期" +
                                  draws.back().issueText() + "之后");
    }
    draws.push_back(draw);
  }
  return draws;
}

}  // namespace tolvane
