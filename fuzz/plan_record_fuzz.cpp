// A plan record as the plan file keeps it, and its text written back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "files/gbk_text.h"
#include "files/utf8_text.h"
#include "plans/plan_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = tolvane::gbkToUtf8({reinterpret_cast<const char*>(data), size});
  const tolvane::PlanRecord record = tolvane::parsePlanRecord(text);
  const std::string written = tolvane::formatPlanRecord(record);
  if (!tolvane::isValidUtf8(written)) std::abort();
  (void)tolvane::parsePlanRecord(written);
  return 0;
}
