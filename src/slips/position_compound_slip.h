#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"
#include "files/program_folder.h"
#include "slips/slip_file_writer.h"
#include "slips/slip_list.h"

namespace tolvane {

// The digits allowed per position by the ball panel, in display order.
struct PositionDigits {
  std::string first;
  std::string second;
  std::string third;
};

// No position-compound slip is made when every position allows all ten
// digits in digit order, nor when a position allows none (an empty slip).
bool wantsPositionCompoundSlip(const PositionDigits& digits);

// The straight numbers 000..999 ascending whose digits are allowed at their
// positions.
std::vector<std::string> positionCompoundNumbers(const PositionDigits& digits);

// The slip's count: the product of the three digit-string lengths.
long long positionCompoundCount(const PositionDigits& digits);

std::string positionCompoundSlipText(const std::string& issue, const PositionDigits& digits,
                                     const SlipAuthor& author);

// Writes a slip file (replacing one of the same name) and puts the name in
// the list: an existing entry becomes current, a new one is appended and
// becomes current. Refused for an unsafe name or a failed write.
Outcome storeSlip(SlipList& list, const ProgramFolder& folder, const std::string& name,
                  const std::string& text);

// The refusal of digits that cannot make a slip (not digits, or a position
// without any); not refused when they can.
Outcome positionCompoundRefusal(const PositionDigits& digits);

// The position-compound slip for a target issue, written and listed.
// Refused when the digits are not digits or the slip would be empty.
Outcome makePositionCompoundSlip(SlipList& list, const ProgramFolder& folder,
                                 const std::string& issue, const PositionDigits& digits,
                                 const SlipAuthor& author);

}  // namespace tolvane
