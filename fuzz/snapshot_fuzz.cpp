// The snapshot file: status texts, the slip list and the statistics rows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "files/gbk_text.h"
#include "files/utf8_text.h"
#include "slips/slip_name.h"
#include "slips/snapshot_file.h"
#include "valid_utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = tolvane::gbkToUtf8({reinterpret_cast<const char*>(data), size});
  const tolvane::Snapshot snapshot = tolvane::parseSnapshotText(text);
  tolvane::fuzz::requireValidUtf8(snapshot.panel2);
  tolvane::fuzz::requireValidUtf8(snapshot.panel3);
  for (const auto& row : snapshot.rows) tolvane::fuzz::requireAllValidUtf8(row);
  for (const auto& name : snapshot.slipNames) {
    tolvane::fuzz::requireValidUtf8(name);
    // Names from the file must never reach outside data\3d.
    if (tolvane::isSafeSlipName(name) &&
        (name.find('/') != std::string::npos || name.find("..") != std::string::npos)) {
      std::abort();
    }
    (void)tolvane::firstCharacters(name, 7);
  }
  return 0;
}
