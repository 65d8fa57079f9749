#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stats/catalogue.h"
#include "stats/regrouping_settings.h"

namespace tolvane {

// One pattern of one item, as a grid row names it (item name and label),
// ready to test numbers against.
class PatternMembership {
 public:
  // Nothing when the item name is not one the catalogue reads or the label
  // is not a pattern of the item.
  static std::optional<PatternMembership> resolve(std::string_view itemName, std::string_view label,
                                                  const RandomGroupings& groupings = {});

  const CombinationItem& item() const { return item_; }
  const std::string& label() const { return label_; }
  std::int64_t required() const { return required_; }
  bool isGroupItem() const { return !item_.isStraight(); }

  // Whether a number belongs; "●前比" patterns need the draw before it.
  bool contains(std::string_view number,
                std::optional<std::string_view> previous = std::nullopt) const;

 private:
  CombinationItem item_;
  std::string label_;
  std::int64_t required_ = 0;
  PatternList patterns_;  // keeps pattern_ alive
  const Pattern* pattern_ = nullptr;
  // ●位码 patterns are read from the label itself: building all of an
  // item's windows to find one would cost up to a thousand patterns.
  std::vector<std::string> windows_;
};

// The numbers tried for an item's slip, in the order they are listed.
std::vector<std::string> slipCandidates(const CombinationItem& item, std::string_view label);

// The numbers of a pattern slip: the candidates that belong, in candidate
// order. "●前比" patterns compare with the latest draw (previous).
std::vector<std::string> patternSlipNumbers(const PatternMembership& membership,
                                            std::optional<std::string_view> latestDraw);

}  // namespace tolvane
