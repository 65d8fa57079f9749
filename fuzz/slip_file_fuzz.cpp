// A bet-slip file: its number section, numbers and count.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "files/gbk_text.h"
#include "files/utf8_text.h"
#include "plans/plan_panel.h"
#include "slips/slip_file_reader.h"
#include "slips/slip_view.h"
#include "valid_utf8.h"

// Each input is first converted from GBK, so arbitrary bytes reach the slip readers as converted
// text. The count is only computed, since it holds no text to check.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = tolvane::gbkToUtf8({reinterpret_cast<const char*>(data), size});
  tolvane::fuzz::requireValidUtf8(tolvane::slipNumberSection(text));
  tolvane::fuzz::requireAllValidUtf8(tolvane::slipNumbers(text));
  (void)tolvane::slipCount(text);
  tolvane::PlanPanel panel;
  // A fixed title with multi-byte characters goes in, and the columns filled from the slip are
  // checked row by row.
  tolvane::showSlipInPlanPanel(panel, "2026001期●跨度→2", text);
  for (size_t n = 0; n < panel.numbers.size(); ++n) {
    tolvane::fuzz::requireValidUtf8(panel.numbers.number(n));
    tolvane::fuzz::requireValidUtf8(panel.numbers.multiple(n));
  }
  return 0;
}
