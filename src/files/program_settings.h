#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "files/settings.h"

namespace tolvane {

// The settings' values as the program uses them, read through the key table
// (files/setting_keys.h): a damaged or hand-edited value falls back to the
// designed one instead of reaching a control, and a value out of range is
// named as such.

// A whole-number setting read, with why it was not taken.
struct WholeSettingValue {
  std::int64_t value = 0;
  std::string problem;  // empty when the stored value was taken or missing
};

// The number the value starts with (blanks before it skipped, anything
// after it ignored, as the settings were always read); the fallback when
// the key is missing or empty or the value holds no number; the fallback
// and a problem naming the setting when the number lies outside its range.
WholeSettingValue readWholeSetting(const Settings& settings, const SettingKey& key);

// The text of a whole-number setting as it is stored.
std::string wholeSettingText(std::int64_t value);

// The text of the box of T ("t3"), "1" when missing or empty, as the box
// shows it at start.
std::string savedOmissionCountText(const Settings& settings);

struct TwipsPoint {
  int left = 0;
  int top = 0;
};
// A panel position (or the backtest panel's size): exactly two whole
// numbers in range, else nothing.
std::optional<TwipsPoint> readPanelPosition(const Settings& settings, const SettingKey& key);
std::string panelPositionText(TwipsPoint point);

struct WindowPlacement {
  std::int64_t state = 0;
  // Left, top, width and height; nothing when fewer than five parts are
  // stored or one of them is no number in range.
  std::optional<std::array<int, 4>> geometry;
};
// Nothing when fewer than two parts are stored (the window opens maximised).
std::optional<WindowPlacement> readWindowPlacement(const Settings& settings);
std::string windowPlacementText(std::int64_t state, const std::array<int, 4>& geometry);

// The ten random regroupings "随1".."随10".
inline constexpr size_t kRandomGroupingCount = settings::kRandomGroupings.size();
// Three orders of the ten digits joined by "-" (32 characters).
bool isRandomGroupingText(std::string_view value);
// The stored regrouping number 1..10; empty when missing or not a
// regrouping (a damaged value would otherwise make digit sets of pieces of
// characters).
std::string readRandomGrouping(const Settings& settings, size_t number);

}  // namespace tolvane
