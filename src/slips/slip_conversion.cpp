#include "slips/slip_conversion.h"

#include <filesystem>
#include <set>

#include "base/ascii_text.h"
#include "files/text_file.h"
#include "history/draw.h"
#include "slips/candidate_numbers.h"
#include "slips/slip_file_reader.h"
#include "slips/slip_name.h"

namespace tolvane {
namespace {

std::string_view sourceMark(SlipConversion conversion) {
  return conversion == SlipConversion::StraightToGroup ? kStraightMark : kGroupMark;
}

std::string_view targetMark(SlipConversion conversion) {
  return conversion == SlipConversion::StraightToGroup ? kGroupMark : kStraightMark;
}

// Whether the file already there is this conversion made before (same
// issue, item and kind; only its author and date may differ): writing it
// again is the remake the user asked for. Anything else there is a slip of
// its own, such as the pattern slip that a conversion back would replace.
bool isSameConversion(const std::string& storedText, const std::string& newText) {
  constexpr size_t kHeaderLines = 5;  // rule, game, issue, item, kind
  size_t end = 0;
  for (size_t line = 0; line < kHeaderLines; ++line) {
    end = newText.find("\r\n", end);
    if (end == std::string::npos) return false;
    end += 2;
  }
  return storedText.compare(0, end, newText, 0, end) == 0;
}

}  // namespace

std::string slipReplacementQuestion(std::string_view slipName) {
  return "投注单“" + std::string(slipName) + "”已存在，要替换吗？";
}

std::string convertedSlipName(const std::string& sourceName, SlipConversion conversion) {
  return firstCharacters(sourceName, 8) + std::string(targetMark(conversion)) +
         replaceAllText(dropCharacters(sourceName, 8), sourceMark(conversion), "");
}

std::vector<std::string> convertNumbers(const std::vector<std::string>& sourceNumbers,
                                        SlipConversion conversion) {
  std::vector<std::string> numbers;
  if (conversion == SlipConversion::StraightToGroup) {
    // A group number is kept when any of its digit orders is in the source,
    // i.e. when it is the group number of a source number.
    std::set<std::string> groups;
    for (const auto& number : sourceNumbers) groups.insert(groupFormOf(number));
    for (const auto& group : nonTripleGroupNumbers()) {
      if (groups.contains(group)) numbers.push_back(group);
    }
  } else {
    const std::set<std::string> groups(sourceNumbers.begin(), sourceNumbers.end());
    for (const auto& straight : allStraightNumbers()) {
      if (groups.contains(groupFormOf(straight))) numbers.push_back(straight);
    }
  }
  return numbers;
}

Outcome convertSlips(SlipList& list, const ProgramFolder& folder, SlipConversion conversion,
                     const SlipAuthor& author, const ReplaceConsent& mayReplace) {
  if (list.checkedCount() == 0) return Outcome::refusal("您至少要勾选一份投注单！");
  std::vector<std::string> sources;
  for (const auto& name : list.checkedNames()) {
    if (contains(name, sourceMark(conversion))) sources.push_back(name);
  }
  if (Outcome refusal = refuseUnsafeNames(sources); refusal.refused) return refusal;

  Outcome outcome = Outcome::done(SoundCue::Ok);
  for (const auto& source : sources) {
    const auto path = folder.slipFile(source);
    std::error_code error;
    if (!std::filesystem::exists(path, error)) continue;
    const auto numbers = convertNumbers(slipNumbers(readWholeFile(path)), conversion);
    if (numbers.empty()) continue;
    const std::string name = convertedSlipName(source, conversion);
    if (Outcome unsafe = slipNameRefusal(name); unsafe.refused) {
      outcome.notes.push_back(std::move(unsafe.message));
      continue;
    }
    ConvertedSlipContent content;
    content.issue = firstCharacters(name, 7);
    content.itemText =
        replaceAllText(dropCharacters(source, 8), sourceMark(conversion), targetMark(conversion));
    content.straight = conversion == SlipConversion::GroupToStraight;
    content.numbers = numbers;
    const std::string text = convertedSlipFileText(content, author);
    // A link at the name is never read or asked about: the write below
    // refuses it and tells why.
    std::error_code linkError;
    if (!std::filesystem::is_symlink(folder.slipFile(name), linkError)) {
      const ReadResult stored = readTextFile(folder.slipFile(name));
      if (!stored) {
        outcome.notes.push_back(stored.message());  // never written over unread
        continue;
      }
      if (!stored.missing() && !isSameConversion(stored.text(), text) &&
          !(mayReplace && mayReplace(slipReplacementQuestion(name)))) {
        continue;
      }
    }
    const WriteResult written =
        writeTextFileAtomically(folder.slipFile(name), text, NameRule::OwnFileOnly);
    if (!written) {
      outcome.notes.push_back(written.message());
      continue;
    }
    list.appendIfMissing(name);
    outcome.newSlips.push_back(name);
  }
  return outcome;
}

}  // namespace tolvane
