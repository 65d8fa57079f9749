/*
 * Turns an item name and a label into a test for numbers and lists the numbers that pass it.
 * resolve takes one of two routes: a position-window item keeps three digit windows read from the
 * label, and the other items build a pattern list and point at the matching entry. contains
 * follows the route that was taken, told by whether pattern_ is set. patternSlipNumbers runs the
 * candidates through contains.
 */
#include "slips/pattern_membership.h"

#include "files/text_file.h"
#include "slips/candidate_numbers.h"

namespace tolvane {
namespace {

constexpr std::string_view kAllDigits = "0123456789";

// The three digit windows a ●位码 label names, or nothing when the label is
// not one of the item's patterns.
std::optional<std::vector<std::string>> windowsOfLabel(const CombinationItem& item,
                                                       std::string_view label) {
  const std::vector<std::string> parts = splitText(label, '-');
  if (parts.size() != 3) return std::nullopt;
  std::vector<std::string> windows;
  for (size_t p = 0; p < 3; ++p) {
    const int width = item.widths[p];
    const std::string window = parts[p] == "*" ? std::string(kAllDigits) : parts[p];
    bool found = false;
    // A full window is only ever the one starting at 0, shown as "*".
    const int lastStart = width == 10 ? 1 : 10;
    for (int start = 1; start <= lastStart && !found; ++start) {
      const std::string candidate = positionWindow(start, width);
      // All ten digits must be written as "*": spelled out as "0123456789" they equal the
      // candidate but fail the second half of this test.
      found = candidate == window && (candidate == kAllDigits) == (parts[p] == "*");
    }
    if (!found) return std::nullopt;
    windows.push_back(window);
  }
  return windows;
}

}  // namespace

std::optional<PatternMembership> PatternMembership::resolve(std::string_view itemName,
                                                            std::string_view label,
                                                            const RandomGroupings& groupings) {
  std::optional<CombinationItem> item = recogniseItemName(itemName);
  if (!item) return std::nullopt;
  PatternMembership membership;
  membership.item_ = *item;
  membership.label_ = std::string(label);
  if (item->kind == ItemKind::PositionWindow) {
    auto windows = windowsOfLabel(*item, label);
    if (!windows) return std::nullopt;
    membership.windows_ = std::move(*windows);
    // One digit is chosen freely from each window, so widths 3, 4 and 5 give 60 numbers. Casting
    // the first factor makes the whole product 64-bit.
    membership.required_ =
        static_cast<std::int64_t>(item->widths[0]) * item->widths[1] * item->widths[2];
    return membership;
  }
  membership.patterns_ = patternsOf(*item, groupings);
  // The result points into the list, so the list is stored in the member before it is searched.
  membership.pattern_ = findPattern(*membership.patterns_, label);
  if (membership.pattern_ == nullptr) return std::nullopt;
  membership.required_ = membership.pattern_->required;
  return membership;
}

bool PatternMembership::contains(std::string_view number,
                                 std::optional<std::string_view> previous) const {
  if (pattern_ != nullptr) return belongs(*pattern_, number, previous);
  // Text that is no straight number is turned away before its characters are indexed below.
  if (straightNumberValue(number) < 0 || windows_.size() != 3) return false;
  for (size_t p = 0; p < 3; ++p) {
    // The digit at each position must lie in that position's window: with 012, 345 and 678, "147"
    // belongs and "417" does not.
    if (windows_[p].find(number[p]) == std::string::npos) return false;
  }
  return true;
}

std::vector<std::string> slipCandidates(const CombinationItem& item, std::string_view label) {
  // For these two items the label is itself the number, so this test comes before the broader
  // choices below.
  if (item.name == "●豹子" || item.name == "◎顺子") return {std::string(label)};
  if (item.isStraight()) return allStraightNumbers();
  switch (item.kind) {
    case ItemKind::CompoundPair:
    case ItemKind::BankerPair:
    case ItemKind::Pair:
    case ItemKind::PairSingle:
      return pairGroupNumbers();
    case ItemKind::CompoundDistinct:
    case ItemKind::BankerDistinct:
      return distinctGroupNumbers();
    default:
      // The remaining kinds are tried against both pair and distinct numbers; contains later drops
      // those that do not belong.
      return nonTripleGroupNumbers();
  }
}

std::vector<std::string> patternSlipNumbers(const PatternMembership& membership,
                                            std::optional<std::string_view> latestDraw) {
  const CombinationItem& item = membership.item();
  // The label is returned as it stands, without asking contains.
  if (item.name == "●豹子" || item.name == "◎顺子") return {membership.label()};
  std::vector<std::string> numbers;
  for (const auto& candidate : slipCandidates(item, membership.label())) {
    if (membership.contains(candidate, latestDraw)) numbers.push_back(candidate);
  }
  return numbers;
}

}  // namespace tolvane
