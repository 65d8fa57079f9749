#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "files/ini_store.h"

namespace tolvane {

// The settings of section "s" of sz.ini in one place: each key's name, what
// it means and which values it takes. Readers go through these, so a
// damaged or hand-edited value falls back to the designed one instead of
// reaching a control, and a value out of range is named as such.

// Whole-number settings.
struct WholeSetting {
  std::string_view key;
  std::string_view meaning;
  std::int64_t low;
  std::int64_t high;
  std::int64_t fallback;
};

inline constexpr WholeSetting kSelectedItemSetting{"xm", "选中的组合项目", -1, 100'000, 0};
inline constexpr WholeSetting kBallPanelShownSetting{"c1", "显示定位选择号球盘", 0, 1, 0};
inline constexpr WholeSetting kToolTipsOffSetting{"c3", "关闭功能提示", 0, 1, 0};
inline constexpr WholeSetting kSoundOffSetting{"ch4", "关闭声音提示", 0, 1, 0};
inline constexpr WholeSetting kQuickSelectSetting{"kx", "快速选定的名次", 0, 100'000, 18};

// Text settings, kept as the controls show them.
inline constexpr std::string_view kBallOrderKey = "c4";
inline constexpr std::string_view kOmissionCountKey = "t3";
inline constexpr std::string_view kLitBallsKey = "hqxz";
inline constexpr std::string_view kBallDigitsKey = "hqsz";

// Panel positions in twips, "left|top".
inline constexpr std::string_view kPlanPanelKey = "jh";
inline constexpr std::string_view kParameterPanelKey = "cs";
inline constexpr std::string_view kBallPanelKey = "f3";
inline constexpr std::string_view kChartPanelKey = "zst";
// The main window, "state|left|top|width|height" in twips.
inline constexpr std::string_view kWindowPlacementKey = "w";

// Positions and sizes in twips: far beyond any screen, well inside an int
// after the conversion to pixels.
inline constexpr std::int64_t kLargestTwips = 10'000'000;

// A whole-number setting read, with why it was not taken.
struct WholeSettingValue {
  std::int64_t value = 0;
  std::string problem;  // empty when the stored value was taken or missing
};

// The number the value starts with (blanks before it skipped, anything
// after it ignored, as the settings were always read); the fallback when
// the key is missing or empty or the value holds no number; the fallback
// and a problem naming the setting when the number lies outside its range.
WholeSettingValue readWholeSetting(const IniDocument& settings, const WholeSetting& setting);

// The text of a whole-number setting as it is stored.
std::string wholeSettingText(std::int64_t value);

// The message for a value outside a whole-number range: "设置“t3”（…）的值
// “…”太大，最大为 …".
std::string outOfRangeText(std::string_view key, std::string_view meaning, std::string_view value,
                           std::int64_t low, std::int64_t high);

struct TwipsPoint {
  int left = 0;
  int top = 0;
};
// A panel position: exactly two whole numbers in range, else nothing.
std::optional<TwipsPoint> readPanelPosition(const IniDocument& settings, std::string_view key);
std::string panelPositionText(TwipsPoint point);

struct WindowPlacement {
  std::int64_t state = 0;
  // Left, top, width and height; nothing when fewer than five parts are
  // stored or one of them is no number in range.
  std::optional<std::array<int, 4>> geometry;
};
// Nothing when fewer than two parts are stored (the window opens maximised).
std::optional<WindowPlacement> readWindowPlacement(const IniDocument& settings);
std::string windowPlacementText(std::int64_t state, const std::array<int, 4>& geometry);

// The ten random regroupings "随1".."随10".
inline constexpr size_t kRandomGroupingCount = 10;
std::string randomGroupingKey(size_t number);  // number 1..10
// Three orders of the ten digits joined by "-" (32 characters).
bool isRandomGroupingText(std::string_view value);
// The stored regrouping; empty when missing or not a regrouping (a damaged
// value would otherwise make digit sets of pieces of characters).
std::string readRandomGrouping(const IniDocument& settings, size_t number);

}  // namespace tolvane
