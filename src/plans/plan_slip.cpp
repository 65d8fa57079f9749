/*
 * Derives a plan's name from its slip's and tests whether it can be stored.
 */
#include "plans/plan_slip.h"

#include "plans/plan_text.h"

namespace tolvane {
namespace {

bool hasControlCharacter(std::string_view text) {
  for (const char c : text) {
    // As a signed char, the bytes of Chinese text would be negative and count as control
    // characters.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return true;
  }
  return false;
}

}  // namespace

std::string planNameOfSlip(std::string_view slipName) { return dropCharacters(slipName, 8); }

bool isStorablePlanName(std::string_view planName) {
  if (planName.empty() || hasControlCharacter(planName)) return false;
  return planName.find('=') == std::string_view::npos && planName.front() != '[';
}

}  // namespace tolvane
