/*
 * Makes one new slip out of the checked ones by counting in how many of them each candidate number
 * occurs and keeping those whose count lies in the answered range. prepareOptimise checks the list
 * and words the question; optimiseSlips repeats those checks, reads the files, picks the numbers,
 * finds a free name and writes the text. The list changes only after the write has succeeded, so a
 * refusal or a stop leaves it as it was.
 */
#include "slips/slip_optimiser.h"

#include <filesystem>
#include <vector>

#include "base/ascii_text.h"
#include "files/number_text.h"
#include "files/text_file.h"
#include "slips/candidate_numbers.h"
#include "slips/slip_file_reader.h"
#include "slips/slip_name.h"

namespace tolvane {
namespace {

constexpr long long kLargestOptimisedCount = 1000;

struct MarkCheck {
  Outcome refusal;
  std::string mark;
};

// Finds the one kind mark the checked slips share. Names with neither mark are passed over, so the
// mark stays empty when no checked name has one; callers then treat the slips as group slips. A
// first name with both marks counts as straight.
MarkCheck checkKinds(const SlipList& list) {
  const size_t checked = list.checkedCount();
  MarkCheck result;
  for (const auto& entry : list.entries()) {
    if (!entry.checked) continue;
    const bool straight = contains(entry.name, kStraightMark);
    const bool group = contains(entry.name, kGroupMark);
    // Compares with the mark of the earlier names, so the clash shows at the first slip of the
    // other kind.
    if ((result.mark == kGroupMark && straight) || (result.mark == kStraightMark && group)) {
      result.refusal =
          Outcome::refusal("在您勾选的" + std::to_string(checked) +
                           "个投注单中，既有直选单，又有组选单，不能进行优化处理，请重新勾选。");
      return result;
    }
    if (straight) {
      result.mark = kStraightMark;
    } else if (group) {
      result.mark = kGroupMark;
    }
  }
  return result;
}

Outcome refuseUnusable(const SlipList& list) {
  if (list.checkedCount() == 0) return Outcome::refusal("你至少要选择一份投单！");
  return {};
}

// The slip viewer finds the source lines between "分别为：" and "总计需投：" and the count after "实际投注：",
// so these labels must match the ones it looks for. The total is the sum of the counts stated in
// the source slips, while the actual figure is the count of numbers kept.
std::string optimisedSlipText(const std::string& issue, const std::vector<std::string>& sources,
                              const std::string& loText, const std::string& hiText, long long total,
                              const std::vector<std::string>& kept, const std::string& mark,
                              const SlipAuthor& author) {
  std::vector<std::string> lines = {
      std::string(kSlipRule),
      "投注彩种：中国福利彩票3D",
      "投注期号：第" + issue + "期",
      "投注项目：" + std::to_string(sources.size()) + "个组合项目" + loText + "-" + hiText +
          "，分别为：",
  };
  // Eight is the length of a seven-character issue plus "期", with which slip names begin.
  for (const auto& name : sources) lines.push_back(std::string(10, ' ') + dropCharacters(name, 8));
  lines.push_back("总计需投：" + amountText(total));
  lines.push_back("实际投注：" + amountText(static_cast<long long>(kept.size())));
  lines.push_back(std::string("投注方式：") + (mark == kStraightMark ? "直选" : "组选"));
  lines.push_back("投单制作：" + author.userName);
  lines.push_back("技术支持：中国福利彩票3DTolvane");
  lines.push_back("制单时间：" + author.dateText);
  lines.push_back(std::string(kSlipRule));
  const auto section = optimisedNumberBlockLines(kept);
  lines.insert(lines.end(), section.begin(), section.end());
  return joinLinesCrLf(lines);
}

}  // namespace

Result<RangeQuestion> prepareOptimise(const SlipList& list) {
  if (Outcome refusal = refuseUnusable(list); refusal.refused) return refusal;
  MarkCheck kinds = checkKinds(list);
  if (kinds.refusal.refused) return kinds.refusal;
  const std::string k = std::to_string(list.checkedCount());
  // The suggested answer asks for numbers found in all checked slips: with three checked it is
  // "3-3".
  return RangeQuestion{
      "在你选定的" + k +
          "份投注单中，你认为有几个投注单命中了开奖号码？请输入具体数据，以“-”分隔。",
      "请输入容错范围", k + "-" + k};
}

std::vector<std::string> optimisedNumbers(
    bool group, double lo, double hi,
    const std::function<size_t(const std::string& candidate)>& holdingCount) {
  // Built on the first call and reused; the order of the two parts fixes the order of numbers in a
  // group slip.
  static const std::vector<std::string> groupCandidates = [] {
    std::vector<std::string> numbers = distinctGroupNumbers();
    const auto& pairs = pairGroupNumbers();
    numbers.insert(numbers.end(), pairs.begin(), pairs.end());
    return numbers;
  }();
  const std::vector<std::string>& candidates = group ? groupCandidates : allStraightNumbers();
  std::vector<std::string> kept;
  for (const std::string& candidate : candidates) {
    const auto count = static_cast<double>(holdingCount(candidate));
    // Both bounds are included and may be fractions: 1.5 to 3 keeps the numbers held by two or
    // three slips. A lower bound above the upper one keeps nothing.
    if (lo <= count && count <= hi) kept.push_back(candidate);
  }
  return kept;
}

std::string freeOptimisedSlipName(const ProgramFolder& folder, const std::string& issue,
                                  const std::string& mark) {
  // Takes the lowest free number, so gaps are filled: with 1 and 3 in use the result ends in 2. A
  // failed existence check also ends the loop.
  for (long long m = 1;; ++m) {
    std::string name = issue + "期" + mark + "优选单-" + std::to_string(m);
    std::error_code error;
    if (!std::filesystem::exists(folder.slipFile(name), error)) return name;
  }
}

Outcome optimiseSlips(SlipList& list, const ProgramFolder& folder, const OptimiseRequest& request) {
  if (Outcome refusal = refuseUnusable(list); refusal.refused) return refusal;
  const MarkCheck kinds = checkKinds(list);
  if (kinds.refusal.refused) return kinds.refusal;
  const std::vector<std::string> sources = list.checkedNames();
  // Must come before the names are made into paths for reading.
  if (Outcome refusal = refuseUnsafeNames(sources); refusal.refused) return refusal;

  if (!request.answer || !contains(*request.answer, "-")) return Outcome{};
  const std::vector<std::string> parts = splitText(*request.answer, '-');
  const std::string& loText = parts[0];
  // Relies on the test for "-" above for a second part. Further parts are ignored, so "2-3-4" is
  // taken as 2 to 3.
  const std::string& hiText = parts[1];
  const double lo = leadingNumber(loText);
  const double hi = leadingNumber(hiText);

  long long total = 0;
  std::vector<std::string> sections;
  for (const auto& name : sources) {
    const auto path = folder.slipFile(name);
    std::error_code error;
    // A slip without a file adds neither a count nor a section, so it can hold no candidate.
    if (!std::filesystem::exists(path, error)) continue;
    const std::string text = readWholeFile(path);
    // A count beyond any real slip (a hand-edited file) would overflow the
    // total; it is refused rather than summed.
    const long long count = slipCount(text).value_or(0);
    if (count < 0 || count > kLargestOptimisedCount) {
      return Outcome::refusal("投注单“" + name + "”的注数" + std::to_string(count) + "超出0到" +
                              std::to_string(kLargestOptimisedCount) +
                              "注的范围，不能进行优化处理。");
    }
    total += count;
    sections.push_back(slipNumberSection(text));
  }
  const auto stage = [&request](int reached) { request.control.report(reached, 3); };
  stage(1);

  const std::vector<std::string> kept = optimisedNumbers(
      kinds.mark != kStraightMark, lo, hi, [&sections](const std::string& candidate) {
        size_t holding = 0;
        // A slip counts once for a candidate, however often the number occurs in its section.
        for (const auto& section : sections) holding += contains(section, candidate) ? 1 : 0;
        return holding;
      });
  if (kept.empty()) {
    return Outcome::refusal("对不起，没有号码符合您的 " + loText + "-" + hiText +
                            " 容错要求，请重新指定！");
  }

  const std::string name = freeOptimisedSlipName(folder, request.targetIssue, kinds.mark);
  // The new name contains the issue from the request, so it is checked like the source names
  // before it becomes a path.
  if (Outcome refusal = refuseUnsafeNames({name}); refusal.refused) return refusal;
  const std::string text = optimisedSlipText(request.targetIssue, sources, loText, hiText, total,
                                             kept, kinds.mark, request.author);
  stage(2);
  // The last point at which a stop is honoured; after it the file is written and the list follows.
  if (request.control.isCancelled()) return Outcome::stopped();
  const WriteResult written =
      writeTextFileAtomically(folder.slipFile(name), text, NameRule::OwnFileOnly);
  if (!written) return Outcome::refusal(written.message());
  list.addOrSelect(name);
  stage(3);
  Outcome outcome = Outcome::done(SoundCue::Ok);
  outcome.newSlips.push_back(name);
  return outcome;
}

}  // namespace tolvane
