/*
 * Holds the list of setting keys and decides whether a stored text fits its key.
 * settingValueProblem picks the check by the key's type, and each check answers with an empty text
 * for a value that is taken or with a message for the user. The range check hands its message to
 * outOfRangeText, the shape checks to notTakenText, and both shorten the quoted value the same
 * way. Nothing here changes a value or puts the fallback in its place.
 */
#include "files/setting_keys.h"

#include "files/number_text.h"
#include "files/text_file.h"
#include "files/utf8_text.h"

namespace tolvane {
namespace {

using namespace settings;

// Points at the constants in the header, which live as long as the program, so the span handed out
// stays valid. A key declared there but not entered here is missing from allSettingKeys.
constexpr const SettingKey* kTable[] = {
    &kBallOrder,          &kSelectedItem,       &kPlanPanel,
    &kParameterPanel,     &kBallPanel,          &kChartPanel,
    &kBallPanelShown,     &kToolTipsOff,        &kSoundOff,
    &kOmissionCount,      &kWindowPlacement,    &kLitBalls,
    &kBallDigits,         &kQuickSelect,        &kBacktestPanelSize,
    &kRandomGroupings[0], &kRandomGroupings[1], &kRandomGroupings[2],
    &kRandomGroupings[3], &kRandomGroupings[4], &kRandomGroupings[5],
    &kRandomGroupings[6], &kRandomGroupings[7], &kRandomGroupings[8],
    &kRandomGroupings[9], &kResultsSite,        &kChartSite,
    &kProductSite,        &kPublisherKey,       &kOfficialResults,
    &kResultsArchive,     &kOldBacktestPlan,    &kPlanForm,
    &kPlanOmissionCount,  &kPlanMultiple,       &kPlanPrice,
    &kPlanLast,           &kPlanFrom,           &kPlanTo,
    &kPlanItems,          &kPlanOptimise,       &kPlanTop,
    &kPlanFamily,         &kPlanColumn,         &kPlanMinimum,
    &kUserName,
};

// A stored value shown in a message: whole characters, not too many.
std::string shownValue(std::string_view value) {
  constexpr size_t kShown = 24;
  // Counts characters, not bytes, since one Chinese character takes three bytes in UTF-8. A value
  // of 25 characters is shown as its first 24 and an ellipsis.
  if (characterCount(value) <= kShown) return validUtf8(value);
  return validUtf8(firstCharacters(value, kShown)) + "…";
}

std::string wholeProblem(const SettingKey& key, std::string_view value) {
  const WholeNumber number = readLeadingWholeNumber(value);
  if (number.status == NumberStatus::NotANumber) return {};
  // Both ends belong to the range. For a key from 0 to 1, "1" is taken and "2" gets the message.
  if (number.ok() && number.value >= key.low && number.value <= key.high) return {};
  return outOfRangeText(key.name, key.meaning, value, key.low, key.high);
}

// Twips as the controls read them: text that is no number is 0.
bool isTwips(std::string_view text, std::int64_t low) {
  const WholeNumber number = readLeadingWholeNumber(text);
  // Such text counts as 0, so it passes where 0 is allowed: a position accepts "abc|5", a size,
  // whose lower limit is 1, does not.
  if (number.status == NumberStatus::NotANumber) return low <= 0;
  return number.ok() && number.value >= low && number.value <= kLargestTwips;
}

bool isTwipsList(std::string_view value, size_t least, size_t most, std::int64_t low) {
  const std::vector<std::string> parts = splitText(value, '|');
  if (parts.size() < least || parts.size() > most) return false;
  for (const std::string& part : parts)
    if (!isTwips(part, low)) return false;
  return true;
}

bool isGrouping(std::string_view value) {
  // Three groups of ten and two dashes make 32. The length is tested first, so the fixed indexes
  // and the substr below stay inside the text; the groups start at 0, 11 and 22.
  if (value.size() != 32 || value[10] != '-' || value[21] != '-') return false;
  for (size_t part = 0; part < 3; ++part) {
    unsigned seen = 0;
    for (const char c : value.substr(11 * part, 10)) {
      if (c < '0' || c > '9') return false;
      // One bit per digit. Ten characters can set all ten bits only if no digit repeats:
      // "0012345678" leaves bit 9 clear and fails the comparison with 0x3FF.
      seen |= 1u << (c - '0');
    }
    if (seen != 0x3FFu) return false;
  }
  return true;
}

std::string notTakenText(const SettingKey& key, std::string_view value, std::string_view form) {
  return "设置“" + std::string(key.name) + "”（" + std::string(key.meaning) + "）的值“" +
         shownValue(value) + "”无效，应为" + std::string(form);
}

}  // namespace

std::string outOfRangeText(std::string_view key, std::string_view meaning, std::string_view value,
                           std::int64_t low, std::int64_t high) {
  const WholeNumber number = readLeadingWholeNumber(value);
  // A number too small for the 64-bit reader has no usable value, so its status is asked first.
  // Whatever is not too small is reported as too large, so a caller must pass only values that
  // really lie outside the range.
  const bool tooSmall =
      number.status == NumberStatus::TooSmall || (number.ok() && number.value < low);
  return "设置“" + std::string(key) + "”（" + std::string(meaning) + "）的值“" + shownValue(value) +
         (tooSmall ? "”太小，最小为 " + wholeNumberText(low)
                   : "”太大，最大为 " + wholeNumberText(high));
}

std::span<const SettingKey* const> allSettingKeys() { return kTable; }

// Numbers start at 1. For 0 the subtraction wraps to the largest size_t, and at() throws
// std::out_of_range for it as for 11.
const SettingKey& randomGroupingKey(size_t number) { return kRandomGroupings.at(number - 1); }

std::string settingValueProblem(const SettingKey& key, std::string_view value) {
  switch (key.type) {
    case SettingType::Whole:
      return wholeProblem(key, value);
    case SettingType::Position:
      // The same list check serves positions and sizes; only the lower limit differs, as a
      // position may be negative.
      if (isTwipsList(value, 2, 2, -kLargestTwips)) return {};
      return notTakenText(key, value, "“左|上”两个整数");
    case SettingType::Size:
      if (isTwipsList(value, 2, 2, 1)) return {};
      return notTakenText(key, value, "“宽|高”两个正整数");
    case SettingType::Placement:
      // The state and at least the left edge; the geometry counts only when
      // all four of it are there and in range.
      if (splitText(value, '|').size() >= 2) return {};
      return notTakenText(key, value, "“状态|左|上|宽|高”");
    case SettingType::Grouping:
      if (isGrouping(value)) return {};
      return notTakenText(key, value, "三组0到9的排列，以“-”相连");
    case SettingType::Text:
    case SettingType::Site:
    case SettingType::Source:
      return {};
  }
  // Each case above returns, so this is reached only by a type value outside the enumerators.
  return {};
}

}  // namespace tolvane
