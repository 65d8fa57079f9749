#include "history/draw_import.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

#include "files/folder_lock.h"
#include "files/gbk_text.h"
#include "history/history_file.h"

namespace tolvane {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trim(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A separator between two digits of the number: blanks with at most one
// comma or dash among them. Its kind: ' ' (blanks only), ',' or '-'; 0 when
// the text is not one.
char separatorKind(std::string_view text) {
  char kind = ' ';
  for (const char c : text) {
    if (c == ' ' || c == '\t') continue;
    if ((c == ',' || c == '-') && kind == ' ') {
      kind = c;
      continue;
    }
    return 0;
  }
  return text.empty() ? 0 : kind;
}

// The number part of a line: "789", "7 8 9", "7,8,9" or "7-8-9" (the two
// separators alike).
std::optional<std::string> parseNumber(std::string_view text) {
  if (text.size() == 3 && isDigit(text[0]) && isDigit(text[1]) && isDigit(text[2]))
    return std::string(text);
  std::vector<size_t> digits;
  for (size_t i = 0; i < text.size(); ++i)
    if (isDigit(text[i])) digits.push_back(i);
  if (digits.size() != 3 || digits[0] != 0 || digits[2] != text.size() - 1) return std::nullopt;
  const char first = separatorKind(text.substr(1, digits[1] - 1));
  const char second = separatorKind(text.substr(digits[1] + 1, digits[2] - digits[1] - 1));
  if (first == 0 || first != second) return std::nullopt;
  return std::string{text[digits[0]], text[digits[1]], text[digits[2]]};
}

std::string shortened(std::string_view line) {
  constexpr size_t kShown = 40;
  if (line.size() <= kShown) return std::string(line);
  size_t cut = kShown;
  while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
  return std::string(line.substr(0, cut)) + "…";
}

bool validUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    size_t length = 1;
    if (lead < 0x80) {
      length = 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
    } else {
      return false;
    }
    if (i + length > bytes.size()) return false;
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

int yearOf(std::string_view issue) { return std::stoi(std::string(issue.substr(0, 4))); }
int sequenceOf(std::string_view issue) { return std::stoi(std::string(issue.substr(4, 3))); }

std::string issueOf(int year, int sequence) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d%03d", year, sequence);
  return text;
}

}  // namespace

DrawImportFile parseDrawImport(std::string_view text) {
  DrawImportFile file;
  bool firstContentLine = true;
  size_t lineNumber = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    ++lineNumber;
    std::string cleaned;
    for (const char c : text.substr(start, end - start))
      if (c != '"') cleaned.push_back(c);  // CSV quotes around fields
    start = end + 1;
    const std::string_view line = trim(cleaned);
    if (line.empty()) continue;
    const bool header = firstContentLine && !isDigit(line.front());
    firstContentLine = false;
    if (header) continue;

    std::optional<std::string> straight;
    if (line.size() > 8 && std::all_of(line.begin(), line.begin() + 7, isDigit)) {
      std::string_view rest = line.substr(7);
      size_t separators = 0;
      bool comma = false;
      while (separators < rest.size() && (rest[separators] == ' ' || rest[separators] == '\t' ||
                                          (rest[separators] == ',' && !comma))) {
        comma = comma || rest[separators] == ',';
        ++separators;
      }
      if (separators > 0) straight = parseNumber(trim(rest.substr(separators)));
    }
    const std::string_view issue = line.substr(0, std::min<size_t>(7, line.size()));
    if (!straight || sequenceOf(issue) == 0) {
      file.badLines.push_back("第" + std::to_string(lineNumber) + "行无法识别：“" +
                              shortened(line) + "”");
      continue;
    }
    file.draws.push_back({std::string(issue), *straight, lineNumber});
  }
  return file;
}

std::string decodeDrawImportBytes(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  if (validUtf8(bytes)) return std::string(bytes);
  return gbkToUtf8(bytes);
}

DrawImportPlan planDrawImport(const DrawHistory& history, const DrawImportFile& file) {
  DrawImportPlan plan;
  const auto reject = [&plan](std::string reason) {
    ++plan.rejected;
    if (plan.reasons.size() < kImportReasonsShown) plan.reasons.push_back(std::move(reason));
  };
  for (const std::string& bad : file.badLines) reject(bad);

  std::map<std::string, std::string> known;
  for (const DrawRecord& draw : history.draws()) known.emplace(draw.issue, draw.straight);
  if (!history.empty()) plan.latestIssue = history.latest().issue;

  std::vector<ImportedDraw> draws = file.draws;
  std::stable_sort(draws.begin(), draws.end(),
                   [](const ImportedDraw& a, const ImportedDraw& b) { return a.issue < b.issue; });

  std::string latest = plan.latestIssue;
  bool gap = false;
  for (size_t i = 0; i < draws.size(); ++i) {
    const ImportedDraw& draw = draws[i];
    const std::string where = "第" + std::to_string(draw.line) + "行 " + draw.issue + "期";
    if (i > 0 && draws[i - 1].issue == draw.issue) {
      if (draws[i - 1].straight == draw.straight) {
        ++plan.known;
      } else {
        reject(where + "在文件中有两个不同的号码");
      }
      continue;
    }
    if (!latest.empty() && draw.issue <= latest) {
      const auto found = known.find(draw.issue);
      if (found != known.end() && found->second == draw.straight) {
        ++plan.known;
      } else if (found != known.end()) {
        reject(where + "的号码" + draw.straight + "与已有的" + found->second + "不同");
      } else {
        reject(where + "不在历史数据中");
      }
      continue;
    }
    // The history file keeps draws by position: a new draw must follow the
    // latest one directly, the first of a year being number 001.
    const bool follows = latest.empty()
                             ? sequenceOf(draw.issue) == 1
                             : draw.issue == issueOf(yearOf(latest), sequenceOf(latest) + 1) ||
                                   draw.issue == issueOf(yearOf(latest) + 1, 1);
    if (gap || !follows) {
      if (!gap) {
        reject(where + "与上一期" + (latest.empty() ? std::string("（无）") : latest) +
               "之间缺期，此后各期未导入");
      } else {
        ++plan.rejected;
      }
      gap = true;
      continue;
    }
    plan.toAdd.push_back(makeDrawRecord(draw.issue, draw.straight));
    latest = draw.issue;
  }
  return plan;
}

std::string drawImportReport(const DrawImportPlan& plan) {
  std::string text = "可导入 " + std::to_string(plan.toAdd.size()) + " 期新开奖数据，已有 " +
                     std::to_string(plan.known) + " 期，拒绝 " + std::to_string(plan.rejected) +
                     " 项。";
  for (const std::string& reason : plan.reasons) text += "\n" + reason;
  if (plan.rejected > plan.reasons.size()) text += "\n……";
  return text;
}

DrawImportResult applyDrawImport(const ProgramFolder& folder, const DrawImportPlan& plan) {
  DrawImportResult result;
  if (plan.toAdd.empty()) return result;
  const auto lock = FolderLock::tryLock(folder);
  if (!lock) {
    result.failed = true;
    result.message = kBusyText;
    return result;
  }
  const DrawHistory history = loadHistoryFile(folder.historyFile());
  const std::string latest = history.empty() ? std::string() : history.latest().issue;
  if (latest != plan.latestIssue) {
    result.failed = true;
    result.message = "历史数据在此期间已有变化，未导入，请重新导入。";
    return result;
  }
  size_t from = 0;
  while (from < plan.toAdd.size()) {
    const std::string year = plan.toAdd[from].issue.substr(0, 4);
    size_t to = from;
    std::string triplets;
    while (to < plan.toAdd.size() && plan.toAdd[to].issue.compare(0, 4, year) == 0)
      triplets += plan.toAdd[to++].straight;
    const WriteResult written = appendDraws(folder.historyFile(), year, triplets);
    if (!written) {
      result.failed = true;
      result.message = "无法写入历史数据文件：" + written.message();
      return result;
    }
    result.added.insert(result.added.end(), plan.toAdd.begin() + static_cast<std::ptrdiff_t>(from),
                        plan.toAdd.begin() + static_cast<std::ptrdiff_t>(to));
    from = to;
  }
  return result;
}

}  // namespace tolvane
