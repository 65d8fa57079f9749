/*
 * Builds a small GBK results page with fixed dates and puts the given number unchanged into a
 * table cell.
 */
#include "window_fixture.h"

#include "files/gbk_text.h"

namespace tolvane::testing {

std::string resultsPage(const std::string& number) {
  return utf8ToGbk(
      "<html><body><table><tr><td>开奖日期：2026-04-11</td>\r\n"
      "<td>截止兑奖时间：2026-06-10</td></tr>\r\n<tr><td>开奖号码</td><td>" +
      number + "</td></tr></table></body></html>\r\n");
}

}  // namespace tolvane::testing
