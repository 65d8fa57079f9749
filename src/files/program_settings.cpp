#include "files/program_settings.h"

#include "files/number_text.h"
#include "files/program_folder.h"
#include "files/text_file.h"
#include "files/utf8_text.h"

namespace tolvane {
namespace {

// A stored value shown in a message: whole characters, not too many.
std::string shownValue(std::string_view value) {
  constexpr size_t kShown = 24;
  if (characterCount(value) <= kShown) return validUtf8(value);
  return validUtf8(firstCharacters(value, kShown)) + "…";
}

std::optional<int> twipsPart(std::string_view text) {
  const WholeNumber number = readLeadingWholeNumber(text);
  if (number.status == NumberStatus::NotANumber) return 0;  // as the controls always read it
  if (!number.ok() || number.value < -kLargestTwips || number.value > kLargestTwips)
    return std::nullopt;
  return static_cast<int>(number.value);
}

}  // namespace

std::string outOfRangeText(std::string_view key, std::string_view meaning, std::string_view value,
                           std::int64_t low, std::int64_t high) {
  const WholeNumber number = readLeadingWholeNumber(value);
  const bool tooSmall =
      number.status == NumberStatus::TooSmall || (number.ok() && number.value < low);
  return "设置“" + std::string(key) + "”（" + std::string(meaning) + "）的值“" + shownValue(value) +
         (tooSmall ? "”太小，最小为 " + wholeNumberText(low)
                   : "”太大，最大为 " + wholeNumberText(high));
}

WholeSettingValue readWholeSetting(const IniDocument& settings, const WholeSetting& setting) {
  WholeSettingValue result{setting.fallback, {}};
  const std::string value = settings.value(kSettingsSection, setting.key);
  const WholeNumber number = readLeadingWholeNumber(value);
  if (number.status == NumberStatus::NotANumber) return result;
  if (number.ok() && number.value >= setting.low && number.value <= setting.high) {
    result.value = number.value;
    return result;
  }
  result.problem = outOfRangeText(setting.key, setting.meaning, value, setting.low, setting.high);
  return result;
}

std::string wholeSettingText(std::int64_t value) { return wholeNumberText(value); }

std::optional<TwipsPoint> readPanelPosition(const IniDocument& settings, std::string_view key) {
  const std::vector<std::string> parts = splitText(settings.value(kSettingsSection, key), '|');
  if (parts.size() != 2) return std::nullopt;
  const auto left = twipsPart(parts[0]);
  const auto top = twipsPart(parts[1]);
  if (!left || !top) return std::nullopt;
  return TwipsPoint{*left, *top};
}

std::string panelPositionText(TwipsPoint point) {
  return wholeNumberText(point.left) + "|" + wholeNumberText(point.top);
}

std::optional<WindowPlacement> readWindowPlacement(const IniDocument& settings) {
  const std::vector<std::string> parts =
      splitText(settings.value(kSettingsSection, kWindowPlacementKey), '|');
  if (parts.size() < 2) return std::nullopt;
  WindowPlacement placement;
  const WholeNumber state = readLeadingWholeNumber(parts[0]);
  placement.state = state.ok() ? state.value : 0;
  if (parts.size() >= 5) {
    std::array<int, 4> geometry{};
    bool sound = true;
    for (size_t i = 0; i < geometry.size() && sound; ++i) {
      const auto part = twipsPart(parts[i + 1]);
      sound = part.has_value();
      if (sound) geometry[i] = *part;
    }
    if (sound) placement.geometry = geometry;
  }
  return placement;
}

std::string windowPlacementText(std::int64_t state, const std::array<int, 4>& geometry) {
  std::string text = wholeNumberText(state);
  for (const int part : geometry) text += "|" + wholeNumberText(part);
  return text;
}

std::string randomGroupingKey(size_t number) {
  return "随" + wholeNumberText(static_cast<std::int64_t>(number));
}

bool isRandomGroupingText(std::string_view value) {
  if (value.size() != 32 || value[10] != '-' || value[21] != '-') return false;
  for (size_t part = 0; part < 3; ++part) {
    unsigned seen = 0;
    for (const char c : value.substr(11 * part, 10)) {
      if (c < '0' || c > '9') return false;
      seen |= 1u << (c - '0');
    }
    if (seen != 0x3FFu) return false;
  }
  return true;
}

std::string readRandomGrouping(const IniDocument& settings, size_t number) {
  std::string value = settings.value(kSettingsSection, randomGroupingKey(number));
  return isRandomGroupingText(value) ? value : std::string();
}

}  // namespace tolvane
