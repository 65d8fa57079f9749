/*
 * Builds the names of slips and decides whether a name may be used as a file name. A name starts
 * with the issue, usually from targetIssue, followed by "期" and a description. The name builders
 * do not check their result; slipNameRefusal does that and must run before a name is turned into a
 * path.
 */
#include "slips/slip_name.h"

#include <charconv>

#include "base/ascii_text.h"

namespace tolvane {

std::string targetIssue(const DrawHistory& history, int currentYear) {
  const std::string newYearIssue = std::to_string(currentYear) + "001";
  if (history.empty()) return newYearIssue;
  const std::string& latest = history.latest().issue;
  long long value = 0;
  // Parses the leading digits; text without any, or a value too large, falls back to the new
  // year's first issue.
  const auto [end, error] = std::from_chars(latest.data(), latest.data() + latest.size(), value);
  if (error != std::errc() || end == latest.data()) return newYearIssue;
  const std::string next = std::to_string(value + 1);
  // With 2024 as the current year, "2024123" gives "2024124", while "2023365" gives "2023366",
  // whose year differs, and so "2024001".
  if (next.size() < 4 || next.substr(0, 4) != std::to_string(currentYear)) return newYearIssue;
  return next;
}

std::string patternSlipName(std::string_view issue, std::string_view itemName,
                            std::string_view label) {
  return std::string(issue) + "期" + replaceAllText(itemName, "*", "#") + "→" +
         replaceAllText(label, "*", "#");
}

std::string positionCompoundSlipName(std::string_view issue, std::string_view d1,
                                     std::string_view d2, std::string_view d3) {
  return std::string(issue) + "期●定位复式" + std::string(d1) + "-" + std::string(d2) + "-" +
         std::string(d3);
}

Outcome slipNameRefusal(std::string_view slipName) {
  auto refusal = [slipName](std::string_view why) {
    std::string shown;
    for (const char c : slipName) {
      // Bytes of Chinese characters are 0x80 and above; where char is signed they would be
      // negative and pass for control characters without this cast.
      const auto byte = static_cast<unsigned char>(c);
      shown.push_back(byte < 0x20 || byte == 0x7F ? '?' : c);
    }
    return Outcome::refusal("投注单名称“" + shown + "”" + std::string(why) +
                            "，不能用作投注单文件名，操作被拒绝。");
  };
  if (slipName.empty()) return refusal("为空");
  for (const char c : slipName) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return refusal("含有控制字符");
    if (c == '/' || c == '\\') return refusal("含有路径分隔符");
    if (c == ':') return refusal("含有盘符冒号");
  }
  if (contains(slipName, "..")) return refusal("含有“..”");
  return {};
}

bool isSafeSlipName(std::string_view slipName) { return !slipNameRefusal(slipName).refused; }

std::string replaceAllText(std::string_view text, std::string_view from, std::string_view to) {
  // An empty search text is found at every position without moving start forward, so the loop
  // would never end.
  if (from.empty()) return std::string(text);
  std::string result;
  result.reserve(text.size());
  size_t start = 0;
  for (size_t found = text.find(from); found != std::string_view::npos;
       found = text.find(from, start)) {
    result.append(text.substr(start, found - start));
    result.append(to);
    // The search goes on behind the match, so inserted text is not searched again and a
    // replacement may contain the text it replaces.
    start = found + from.size();
  }
  result.append(text.substr(start));
  return result;
}

}  // namespace tolvane
