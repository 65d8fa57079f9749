#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

// Readers of a bet-slip file's text (already decoded to UTF-8). Every slip
// kind (pattern, position-compound, optimised, converted) is read the same way.

// Everything after the last "=" of the text, from two characters past it
// (the CR LF that ends the equals line is skipped).
std::string slipNumberSection(std::string_view slipText);

// The numbers of the section: CR, LF and spaces removed, cut into pieces of
// three characters (a short last piece is dropped).
std::vector<std::string> slipNumbers(std::string_view slipText);

// How often each number 000..999 occurs among slipNumbers, when every
// character of the section apart from CR, LF and spaces is an ASCII digit (as
// in every slip this program writes); nothing otherwise. Lets a caller order
// millions of numbers without making and sorting a text for each.
std::optional<std::array<size_t, 1000>> plainSlipNumberCounts(std::string_view slipText);

// The count: the digits between the first "投注金额：" and the next "注".
// An optimised slip has no such line; its count then comes from
// "实际投注：", the number of numbers it really holds. Nothing when neither
// line holds a whole number.
std::optional<long long> slipCount(std::string_view slipText);

// A slip name holding "◎" is a group slip; any other a straight slip.
bool isGroupSlipName(std::string_view slipName);

}  // namespace tolvane
