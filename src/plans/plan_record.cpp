#include "plans/plan_record.h"

#include "files/utf8_text.h"

#include "files/text_file.h"
#include "plans/plan_text.h"

namespace tolvane {
namespace {

std::string storableText(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '!' || c == '|' || c == '\r' || c == '\n') c = ' ';
  }
  return out;
}

std::string checkField(bool checked) { return checked ? "1" : "0"; }

bool checkState(const std::vector<std::string>& fields, size_t index) {
  return index < fields.size() && leadingNumber(fields[index]) != 0;
}

}  // namespace

std::string formatPlanRecord(const PlanRecord& record) {
  const PlanParameters& parameters = record.parameters;
  std::string out =
      checkField(parameters.returnRateChecked) + "|" + checkField(parameters.perIssueChecked) +
      "|" + checkField(parameters.netProfitChecked) + "|" + checkField(parameters.appendChecked);
  for (const auto& text : parameters.texts) out += "|" + storableText(text);
  for (const auto& row : record.rows) {
    out += "!";
    for (size_t column = 0; column < kPlanColumnCount; ++column) {
      if (column > 0) out += "|";
      out += storableText(row[column]);
    }
  }
  out += "!";
  for (const auto& number : record.numbers) out += storableText(number);
  return out;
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
    parameters.texts[i] = 4 + i < fields.size() ? fields[4 + i] : std::string();
  }
  if (parts.size() < 2) return record;
  for (size_t part = 1; part + 1 < parts.size(); ++part) {
    const std::vector<std::string> cells = splitText(parts[part], '|');
    PlanRowCells row;
    for (size_t column = 0; column < kPlanColumnCount && column < cells.size(); ++column) {
      row[column] = cells[column];
    }
    record.rows.push_back(row);
  }
  // Three characters to a number, never three bytes: a stray character
  // must not be cut in pieces.
  const std::vector<std::string_view> characters = utf8Characters(parts.back());
  for (size_t i = 0; i + 3 <= characters.size(); i += 3) {
    record.numbers.push_back(std::string(characters[i]) + std::string(characters[i + 1]) +
                             std::string(characters[i + 2]));
  }
  return record;
}

}  // namespace tolvane
