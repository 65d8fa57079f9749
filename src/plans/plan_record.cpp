/*
 * Turns a plan into one text and back. Both formatPlanRecord overloads share one writer and differ
 * in where the numbers come from. Reading splits at "!" first, giving parameters, rows and numbers
 * by position, and then splits the parameters and each row at "|". This works because the writer
 * lets no typed separator through.
 */
#include "plans/plan_record.h"

#include <algorithm>

#include "files/utf8_text.h"

#include "files/text_file.h"
#include "plans/plan_text.h"

namespace tolvane {
namespace {

// The text with the record's separators and line breaks made spaces.
void appendStorable(std::string& out, std::string_view text) {
  // Only the text just appended is scanned; the separators already in out must stay.
  const size_t start = out.size();
  out += text;
  for (size_t i = start; i < out.size(); ++i) {
    char& c = out[i];
    if (c == '!' || c == '|' || c == '\r' || c == '\n') c = ' ';
  }
}

std::string checkField(bool checked) { return checked ? "1" : "0"; }

bool checkState(const std::vector<std::string>& fields, size_t index) {
  // A field that is missing or reads as 0 is unchecked; another number counts as checked.
  return index < fields.size() && leadingNumber(fields[index]) != 0;
}

std::string formatRecordText(const PlanParameters& parameters,
                             const std::vector<PlanRowCells>& rows, size_t numberBytes,
                             const auto& appendNumbers) {
  std::string out =
      checkField(parameters.returnRateChecked) + "|" + checkField(parameters.perIssueChecked) +
      "|" + checkField(parameters.netProfitChecked) + "|" + checkField(parameters.appendChecked);
  // An estimate that saves regrowing; numberBytes has no effect on the text written.
  out.reserve(out.size() + 64 * rows.size() + numberBytes + 64);
  for (const auto& text : parameters.texts) {
    out += "|";
    appendStorable(out, text);
  }
  for (const auto& row : rows) {
    out += "!";
    for (size_t column = 0; column < kPlanColumnCount; ++column) {
      if (column > 0) out += "|";
      appendStorable(out, row[column]);
    }
  }
  // Written even without rows or numbers, so that the last part is the numbers and never a row.
  out += "!";
  appendNumbers(out);
  return out;
}

}  // namespace

std::string formatPlanRecord(const PlanRecord& record) {
  return formatRecordText(record.parameters, record.rows, 3 * record.numbers.size(),
                          [&record](std::string& out) {
                            // Numbers follow each other without a separator, so each must have
                            // three characters: "12" and "345" would read back as "123".
                            for (const auto& number : record.numbers) appendStorable(out, number);
                          });
}

std::string formatPlanRecord(const PlanParameters& parameters,
                             const std::vector<PlanRowCells>& rows,
                             const PlanNumbersGrid& numbers) {
  return formatRecordText(parameters, rows, 3 * numbers.size(), [&numbers](std::string& out) {
    for (size_t row = 0; row < numbers.size(); ++row) {
      appendStorable(out, numbers.number(row));
    }
  });
}

PlanRecord parsePlanRecord(std::string_view value) {
  PlanRecord record;
  const std::vector<std::string> parts = splitText(value, '!');
  const std::vector<std::string> fields = splitText(parts.front(), '|');
  PlanParameters& parameters = record.parameters;
  parameters.returnRateChecked = checkState(fields, 0);
  parameters.perIssueChecked = checkState(fields, 1);
  parameters.netProfitChecked = checkState(fields, 2);
  parameters.appendChecked = checkState(fields, 3);
  for (size_t i = 0; i < kPlanFieldCount; ++i) {
    // The texts follow the four check states, so the ten of them are fields 4 to 13.
    parameters.texts[i] = 4 + i < fields.size() ? fields[4 + i] : std::string();
  }
  // Without a "!" the last part is the parameters themselves, which must not be read as numbers.
  if (parts.size() < 2) return record;
  // The parts between the first and the last are rows: in "p!r1!r2!n" they are parts 1 and 2.
  for (size_t part = 1; part + 1 < parts.size(); ++part) {
    const std::vector<std::string> cells = splitText(parts[part], '|');
    PlanRowCells row;
    // Cells beyond the ninth are ignored.
    for (size_t column = 0; column < kPlanColumnCount && column < cells.size(); ++column) {
      row[column] = cells[column];
    }
    record.rows.push_back(row);
  }
  // Three characters to a number, never three bytes: a stray character
  // must not be cut in pieces. Plain ASCII (every plan this program
  // stores) is cut directly, without a list of its characters.
  const std::string& numbers = parts.back();
  if (std::all_of(numbers.begin(), numbers.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    record.numbers.reserve(numbers.size() / 3);
    // The bound drops an incomplete end: "0121234" gives "012" and "123", and the "4" is left out.
    for (size_t i = 0; i + 3 <= numbers.size(); i += 3)
      record.numbers.push_back(numbers.substr(i, 3));
    return record;
  }
  const std::vector<std::string_view> characters = utf8Characters(numbers);
  for (size_t i = 0; i + 3 <= characters.size(); i += 3) {
    record.numbers.push_back(std::string(characters[i]) + std::string(characters[i + 1]) +
                             std::string(characters[i + 2]));
  }
  return record;
}

}  // namespace tolvane
