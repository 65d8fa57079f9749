/*
 * Turns the stored text of settings into numbers, points and window geometry, and back into text.
 * The readers split at "|" and parse each part by its leading number; the writers join with the
 * same sign, so a value within the twips range reads back as it was written. What cannot be used
 * comes back as a fallback or as nothing. No function here changes the settings: a caller has to
 * store the text it gets.
 */
#include "files/program_settings.h"

#include "files/number_text.h"
#include "files/text_file.h"

namespace tolvane {
namespace {

std::optional<int> twipsPart(std::string_view text) {
  const WholeNumber number = readLeadingWholeNumber(text);
  // No number and a number out of range part ways here: "abc|50" gives the point 0, 50, while
  // "20000000|50" gives no point at all.
  if (number.status == NumberStatus::NotANumber) return 0;  // as the controls always read it
  if (!number.ok() || number.value < -kLargestTwips || number.value > kLargestTwips)
    return std::nullopt;
  return static_cast<int>(number.value);
}

}  // namespace

WholeSettingValue readWholeSetting(const Settings& settings, const SettingKey& key) {
  const Settings::Value value = settings.value(key);
  const WholeNumber number = readLeadingWholeNumber(value.text);
  // The fallback is parsed by the same reader as the value, and the problem is passed on even when
  // the fallback replaces the number.
  return {number.ok() ? number.value : readLeadingWholeNumber(key.fallback).value, value.problem};
}

std::string wholeSettingText(std::int64_t value) { return wholeNumberText(value); }

std::string savedOmissionCountText(const Settings& settings) {
  std::string text = settings.stored(settings::kOmissionCount);
  // Just an empty text is replaced; a number out of range passes through as it stands.
  return text.empty() ? std::string(settings::kOmissionCount.fallback) : text;
}

std::optional<TwipsPoint> readPanelPosition(const Settings& settings, const SettingKey& key) {
  const std::vector<std::string> parts = splitText(settings.value(key).text, '|');
  if (parts.size() != 2) return std::nullopt;
  const auto left = twipsPart(parts[0]);
  const auto top = twipsPart(parts[1]);
  if (!left || !top) return std::nullopt;
  return TwipsPoint{*left, *top};
}

std::string panelPositionText(TwipsPoint point) {
  return wholeNumberText(point.left) + "|" + wholeNumberText(point.top);
}

std::optional<WindowPlacement> readWindowPlacement(const Settings& settings) {
  const std::vector<std::string> parts =
      splitText(settings.value(settings::kWindowPlacement).text, '|');
  if (parts.size() < 2) return std::nullopt;
  WindowPlacement placement;
  const WholeNumber state = readLeadingWholeNumber(parts[0]);
  // A state that holds no usable number becomes 0 and does not discard the geometry after it.
  placement.state = state.ok() ? state.value : 0;
  // Two to four parts give the state alone; parts after the fifth are ignored.
  if (parts.size() >= 5) {
    std::array<int, 4> geometry{};
    bool sound = true;
    for (size_t i = 0; i < geometry.size() && sound; ++i) {
      // Part 0 is the state, so the geometry starts at part 1. The first bad part ends the loop,
      // and the geometry is then left unset as a whole, never half filled.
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

bool isRandomGroupingText(std::string_view value) {
  // All ten regrouping keys have the same type, so the first one's check serves for each; an empty
  // problem text means the value is taken.
  return settingValueProblem(settings::kRandomGroupings[0], value).empty();
}

std::string readRandomGrouping(const Settings& settings, size_t number) {
  return settings.value(randomGroupingKey(number)).text;
}

}  // namespace tolvane
