#pragma once

#include <string>
#include <string_view>

namespace tolvane {

// A slip name is also a file name in the slip folder; it must name a plain
// file there: no path separators, no "..", no drive and no control
// characters, and not empty.
bool isPlainSlipName(std::string_view slipName);
inline constexpr std::string_view kUnsafeSlipNameMessage =
    "投注单名称不能为空，也不能含有路径分隔符、“..”、盘符或控制字符！";

// The plan made from a slip is named after it without its first eight
// characters (the target issue and "期").
std::string planNameOfSlip(std::string_view slipName);

// A plan name is a key of the plan file: it must not be empty, hold "=" or
// a control character, or start with "[".
bool isStorablePlanName(std::string_view planName);
inline constexpr std::string_view kUnstorablePlanNameMessage = "这个投注单的名称不能作为计划名称！";

}  // namespace tolvane
