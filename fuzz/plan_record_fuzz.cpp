// A plan record as the plan file keeps it, and its text written back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "files/gbk_text.h"
#include "files/utf8_text.h"
#include "plans/plan_orders.h"
#include "plans/plan_record.h"
#include "valid_utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = tolvane::gbkToUtf8({reinterpret_cast<const char*>(data), size});
  const tolvane::PlanRecord record = tolvane::parsePlanRecord(text);
  const std::string written = tolvane::formatPlanRecord(record);
  tolvane::fuzz::requireValidUtf8(written);
  // What a purchase order makes of the record's numbers and dates.
  tolvane::fuzz::requireAllValidUtf8(tolvane::orderNumberLines(record.numbers));
  for (const auto& row : record.rows) {
    tolvane::fuzz::requireAllValidUtf8(row);
    tolvane::fuzz::requireValidUtf8(tolvane::orderDateText(row[tolvane::kPlanDate]));
  }
  (void)tolvane::parsePlanRecord(written);
  return 0;
}
