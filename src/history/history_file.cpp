/*
 * Turns the yearly lines of the history file into draws, and adds draws to those lines. Reading
 * goes from the file's document to its section of draws, whose lines are all checked before any is
 * converted; a failure comes back as text beside an empty history. Adding draws runs the same
 * check on the bytes just read, changes the lines in memory and hands the old bytes and the new
 * text to writeHistoryChange together. Nothing is written when a step before that fails.
 */
#include "history/history_file.h"

#include "base/ascii_text.h"
#include "files/gbk_text.h"
#include "files/ini_store.h"
#include "files/number_text.h"
#include "files/program_folder.h"
#include "files/text_file.h"
#include "files/utf8_text.h"
#include "history/history_undo.h"
#include "program_version.h"

namespace tolvane {
namespace {

constexpr size_t kYearLength = 4;
// The draw's number within its year takes three digits of the issue, so 999 is the last that fits.
constexpr size_t kLargestYearDraws = 999;
constexpr size_t kShownCharacters = 20;

// True for an empty text, which lets "2026=" pass as a year without draws.
bool allDigits(std::string_view text) {
  for (const char c : text)
    if (!isDigit(c)) return false;
  return true;
}

// The start of a damaged line as it can be shown in a box: whole
// characters, control characters as "?".
std::string shownLine(std::string_view line) {
  std::string shown;
  size_t count = 0;
  // A UTF-8 character has at most four bytes, so the first 80 bytes are enough for the 20
  // characters shown, however long the damaged line is.
  for (const std::string_view character : utf8Characters(line.substr(0, 4 * kShownCharacters))) {
    if (count++ == kShownCharacters) return shown + "…";
    const auto byte = static_cast<unsigned char>(character[0]);
    const bool plain = character.size() > 1 || (byte >= 0x20 && byte < 0x7F);
    shown += plain ? character : std::string_view("?");
  }
  // Twenty characters of four bytes fill the 80 bytes exactly; the loop then ends without meeting
  // a 21st, and the cut is marked here.
  if (line.size() > 4 * kShownCharacters) shown += "…";
  return shown;
}

std::string damagedText(size_t lineNumber, std::string_view line, std::string_view why) {
  return "历史数据文件已损坏：第" + wholeNumberText(static_cast<std::int64_t>(lineNumber)) + "行“" +
         shownLine(line) + "”" + std::string(why) + "。";
}

// The lines are views into the text, which must outlive them. A line end that closes the text adds
// no empty line after it.
std::vector<std::string_view> crLfLines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find(kCrLf, start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + kCrLf.size();
  }
  return lines;
}

}  // namespace

// The first pass establishes what the second relies on when it cuts by position without checks:
// four digits, "=", then whole triplets. Empty lines are skipped but still counted, so a reported
// line number matches the file.
HistoryFileRead parseHistoryLines(const std::vector<std::string_view>& lines, size_t firstLine) {
  // Checked whole before a draw is made: a damaged file costs no memory.
  size_t drawCount = 0;
  // 0 means the year has not been seen, so firstLine must be at least 1. The 10000 entries cover
  // every year of four digits.
  std::vector<size_t> yearLines(10000, 0);  // a year's first line number, by year
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (line.empty()) continue;
    // The length is tested first, so that line[4] exists; a bare "2026" is refused here.
    const bool yearLine = line.size() > kYearLength && line[kYearLength] == '=' &&
                          allDigits(line.substr(0, kYearLength));
    if (!yearLine || !allDigits(line.substr(kYearLength + 1))) {
      return {DrawHistory(), damagedText(firstLine + i, line, "不是“年份=开奖号码”"), true};
    }
    const size_t digits = line.size() - kYearLength - 1;
    if (digits % 3 != 0) {
      // A digit lost or added anywhere shifts every later draw of the year.
      return {DrawHistory(), damagedText(firstLine + i, line, "的号码位数不是3的倍数"), true};
    }
    const size_t draws = digits / 3;
    if (draws > kLargestYearDraws) {
      return {DrawHistory(), damagedText(firstLine + i, line, "一年超过999期"), true};
    }
    // Two lines of a year would give each issue twice, and an import would
    // go into the first of them only.
    const std::string_view year = line.substr(0, kYearLength);
    // The digits were checked above, so the index stays within 0 to 9999.
    size_t& seen = yearLines[static_cast<size_t>((year[0] - '0') * 1000 + (year[1] - '0') * 100 +
                                                 (year[2] - '0') * 10 + (year[3] - '0'))];
    if (seen != 0) {
      return {DrawHistory(),
              damagedText(firstLine + i, line,
                          "与第" + wholeNumberText(static_cast<std::int64_t>(seen)) +
                              "行是同一年份（" + std::string(year) + "）"),
              true};
    }
    seen = firstLine + i;
    drawCount += draws;
  }
  std::vector<DrawRecord> draws;
  draws.reserve(drawCount);
  // One buffer serves all draws: the year is put in its first four places, the draw's number in
  // the last three.
  std::string issue = "0000000";
  for (const std::string_view line : lines) {
    if (line.empty()) continue;
    issue.replace(0, kYearLength, line.substr(0, kYearLength));
    const size_t count = (line.size() - kYearLength - 1) / 3;
    for (size_t n = 1; n <= count; ++n) {
      // For 2026 and n = 45 the digits are 0, 4 and 5, giving 2026045. The limit of 999 keeps n /
      // 100 a single digit.
      issue[4] = static_cast<char>('0' + n / 100);
      issue[5] = static_cast<char>('0' + n / 10 % 10);
      issue[6] = static_cast<char>('0' + n % 10);
      // Triplet n starts at 5 + 3 * (n - 1), which is 3 * n + 2: the first at 5, right behind "=",
      // the second at 8.
      draws.push_back(makeDrawRecord(issue, std::string(line.substr(3 * n + 2, 3))));
    }
  }
  return {DrawHistory(std::move(draws)), {}, false};
}

HistoryFileRead parseHistoryBody(std::string_view sectionBody) {
  return parseHistoryLines(crLfLines(sectionBody), 2);
}

DrawHistory parseHistorySection(std::string_view sectionBody) {
  return parseHistoryBody(sectionBody).history;
}

namespace {

// The damaged flag tells the two failures apart: false when the file could not be read, true when
// it was read but its content is wrong.
HistoryFileRead parseHistoryDocument(const IniFileRead& file) {
  if (!file.ok()) return {DrawHistory(), file.failure, false};
  // An empty file is a history without draws; a file with text but no
  // section of draws is something else put in its place.
  if (!file.missing && !file.document.empty() &&
      file.document.sectionLineNumber(kHistorySection) == 0) {
    return {DrawHistory(), "历史数据文件已损坏：其中没有[h]节（开奖数据）。", true};
  }
  // The draws start on the line below the section's header, hence + 1.
  return parseHistoryLines(file.document.sectionLines(kHistorySection),
                           file.document.sectionLineNumber(kHistorySection) + 1);
}

}  // namespace

HistoryFileRead readHistoryFile(const std::filesystem::path& historyFile) {
  return parseHistoryDocument(readIniFile(historyFile));
}

DrawHistory loadHistoryFile(const std::filesystem::path& historyFile) {
  return readHistoryFile(historyFile).history;
}

WriteResult appendDraws(const std::filesystem::path& historyFile, std::string_view year,
                        std::string_view triplets) {
  return appendDraws(historyFile, {{std::string(year), std::string(triplets)}});
}

WriteResult appendDraws(const std::filesystem::path& historyFile,
                        const std::vector<YearDraws>& years) {
  // The bytes as they are, kept for an undo, and their text.
  const ReadResult bytes = readFileBytesChecked(historyFile);
  if (!bytes) return WriteResult::failure(bytes.message());
  // Asked before gbkToUtf8 runs, so a refusal returns with the file untouched.
  if (const Outcome refusal = gbkConversionRefusal(); refusal.refused)
    return WriteResult::failure(refusal.message);
  // Built from the bytes already read instead of reading the file again, so the check, the change
  // and the undo copy all rest on the same content.
  IniFileRead file{IniDocument::parse(gbkToUtf8(bytes.text())), {}, bytes.missing()};
  IniDocument& document = file.document;
  // Only the verdict is used, not the draws: a damaged file must be refused before its lines are
  // extended.
  const HistoryFileRead history = parseHistoryDocument(file);
  if (!history.ok()) return WriteResult::failure(history.failure);
  // New triplets go behind the year's existing ones, since a draw's place in the line is its
  // number. A year not found starts from an empty line.
  for (const YearDraws& draws : years) {
    std::string line(document.find(kHistorySection, draws.year).value_or(std::string_view()));
    line += draws.triplets;
    document.set(kHistorySection, draws.year, line);
  }
  // A file that did not exist is passed as nullopt, which keeps it distinct from one that was
  // there but empty.
  return writeHistoryChange(
      historyFile, bytes.missing() ? std::nullopt : std::optional<std::string>(bytes.text()),
      utf8ToGbk(document.text()));
}

std::string captionText(std::string_view version, size_t drawCount) {
  return "3DTolvane V" + std::string(version) + "--共有历史数据 " +
         wholeNumberText(static_cast<std::int64_t>(drawCount)) + " 期";
}

std::string captionText(size_t drawCount) { return captionText(kProgramVersion, drawCount); }

}  // namespace tolvane
