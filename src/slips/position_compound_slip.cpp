/*
 * Turns three strings of allowed digits, one per position, into a slip holding the straight
 * numbers they permit. Making a slip runs in a fixed order: the digits are checked, the name and
 * text are built from them, and storeSlip writes the file and then updates the list. A refusal at
 * any step is returned at once, so the list changes only after a successful write. Nothing is kept
 * between calls.
 */
#include "slips/position_compound_slip.h"

#include <algorithm>

#include "base/ascii_text.h"
#include "files/text_file.h"
#include "slips/candidate_numbers.h"
#include "slips/slip_name.h"

namespace tolvane {
namespace {

constexpr std::string_view kAllDigits = "0123456789";

// True for an empty string too, so positionCompoundRefusal needs its separate check for a position
// without digits.
bool allDigits(std::string_view text) { return std::all_of(text.begin(), text.end(), isDigit); }

std::string compoundText(const PositionDigits& digits) {
  return digits.first + "-" + digits.second + "-" + digits.third;
}

}  // namespace

bool wantsPositionCompoundSlip(const PositionDigits& digits) {
  // This compares text, not sets: "1023456789" also allows every digit but does not count as
  // everything.
  const bool everything =
      digits.first == kAllDigits && digits.second == kAllDigits && digits.third == kAllDigits;
  return !everything && positionCompoundCount(digits) > 0;
}

long long positionCompoundCount(const PositionDigits& digits) {
  // The product equals the size of positionCompoundNumbers as long as no position repeats a digit:
  // "12", "345" and "6" give 2 * 3 * 1 = 6. One empty position makes it 0, which the callers here
  // use as their test for an empty slip.
  return static_cast<long long>(digits.first.size() * digits.second.size() * digits.third.size());
}

std::vector<std::string> positionCompoundNumbers(const PositionDigits& digits) {
  std::vector<std::string> numbers;
  // Filtering the full list keeps its order and yields a number once, whatever the order of the
  // digits within a position.
  for (const auto& number : allStraightNumbers()) {
    if (contains(digits.first, number.substr(0, 1)) &&
        contains(digits.second, number.substr(1, 1)) &&
        contains(digits.third, number.substr(2, 1))) {
      numbers.push_back(number);
    }
  }
  return numbers;
}

std::string positionCompoundSlipText(const std::string& issue, const PositionDigits& digits,
                                     const SlipAuthor& author) {
  SlipFileContent content;
  content.issue = issue;
  content.itemText = "定位复式" + compoundText(digits);
  content.straight = true;
  content.count = positionCompoundCount(digits);
  content.numbers = positionCompoundNumbers(digits);
  return slipFileText(content, author);
}

Outcome storeSlip(SlipList& list, const ProgramFolder& folder, const std::string& name,
                  const std::string& text) {
  // The name is checked before it is used to form a path.
  if (Outcome unsafe = slipNameRefusal(name); unsafe.refused) return unsafe;
  const WriteResult written =
      writeTextFileAtomically(folder.slipFile(name), text, NameRule::OwnFileOnly);
  if (!written) return Outcome::refusal(written.message());
  // Reached only once the file is written, so a failed write adds no entry without a file behind
  // it.
  list.addOrSelect(name);
  Outcome outcome = Outcome::done(SoundCue::Success);
  outcome.newSlips.push_back(name);
  return outcome;
}

Outcome positionCompoundRefusal(const PositionDigits& digits) {
  if (!allDigits(digits.first) || !allDigits(digits.second) || !allDigits(digits.third)) {
    return Outcome::refusal("定位复式的每一位只能由数字0-9组成。");
  }
  if (positionCompoundCount(digits) == 0) {
    return Outcome::refusal("定位复式的每一位至少要选定一个数字！");
  }
  return {};
}

Outcome makePositionCompoundSlip(SlipList& list, const ProgramFolder& folder,
                                 const std::string& issue, const PositionDigits& digits,
                                 const SlipAuthor& author) {
  // Full digits in all positions are not refused here; a caller that wants to leave out that slip
  // asks wantsPositionCompoundSlip first.
  if (Outcome refusal = positionCompoundRefusal(digits); refusal.refused) return refusal;
  return storeSlip(list, folder,
                   positionCompoundSlipName(issue, digits.first, digits.second, digits.third),
                   positionCompoundSlipText(issue, digits, author));
}

}  // namespace tolvane
