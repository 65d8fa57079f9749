// A bet-slip file: its number section, numbers and count.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "files/gbk_text.h"
#include "files/utf8_text.h"
#include "plans/plan_panel.h"
#include "slips/slip_file_reader.h"
#include "slips/slip_view.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = tolvane::gbkToUtf8({reinterpret_cast<const char*>(data), size});
  (void)tolvane::slipNumberSection(text);
  for (const auto& number : tolvane::slipNumbers(text)) {
    if (!tolvane::isValidUtf8(number)) std::abort();
  }
  (void)tolvane::slipCount(text);
  tolvane::PlanPanel panel;
  tolvane::showSlipInPlanPanel(panel, "2026001期●跨度→2", text);
  return 0;
}
