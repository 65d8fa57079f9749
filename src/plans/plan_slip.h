#pragma once

#include <string>
#include <string_view>

namespace tolvane {

// The plan made from a slip is named after it without its first eight
// characters (the target issue and "期").
std::string planNameOfSlip(std::string_view slipName);

// A plan name is a key of the plan file: it must not be empty, hold "=" or
// a control character, or start with "[".
bool isStorablePlanName(std::string_view planName);
inline constexpr std::string_view kUnstorablePlanNameMessage = "这个投注单的名称不能作为计划名称！";

}  // namespace tolvane
