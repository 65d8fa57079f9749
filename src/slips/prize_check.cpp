#include "slips/prize_check.h"

#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "files/text_file.h"
#include "platform/utf8_path.h"
#include "slips/slip_file_reader.h"
#include "slips/slip_name.h"

namespace tolvane {
namespace {

constexpr Rgb kStraightWinColour = 0x0000FF;
constexpr Rgb kGroupWinColour = 0xC04000;
constexpr Rgb kWinningNumberColour = 0xFF00FF;

// The draw of each issue; where a hand-edited history holds an issue twice,
// the later row, as a search from the latest draw back would find. Built
// once, so that a long slip list costs one look-up per slip.
std::unordered_map<std::string_view, const DrawRecord*> drawsByIssue(const DrawHistory& history) {
  std::unordered_map<std::string_view, const DrawRecord*> draws;
  draws.reserve(history.count());
  for (const DrawRecord& draw : history.draws()) draws[draw.issue] = &draw;
  return draws;
}

// The file names in the slip folder, listed once: a long list whose slip
// files are mostly gone would otherwise cost a failed open for each.
// Nothing when the folder cannot be listed; every file is then tried.
std::optional<std::unordered_set<std::string>> slipFolderNames(const ProgramFolder& folder) {
  std::unordered_set<std::string> names;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder.slipFolder(), error), end;
       !error && entry != end; entry.increment(error)) {
    names.insert(platform::utf8Text(entry->path().filename()));
  }
  if (error) return std::nullopt;
  return names;
}

void colourToLineEnd(RichTextDocument& document, std::string_view marker, Rgb colour) {
  for (const size_t start : document.findAll(marker)) {
    const size_t count = document.lineEnd(start) - start;
    document.colourRange(start, count, colour);
    document.boldRange(start, count);
  }
}

}  // namespace

PrizeCheckReport buildPrizeReport(SlipList& list, const ProgramFolder& folder,
                                  const DrawHistory& history, const std::string& dateText) {
  PrizeCheckReport report;
  std::vector<std::string> lines = {
      "兑奖彩种：中国福利彩票3D",
      "兑奖投单：" + std::to_string(list.size()) + "个",
      "命中直选：◇个",
      "命中组选：◆个",
      "兑奖时间：" + dateText,
      std::string(37, '='),
  };
  lines.reserve(lines.size() + 3 * list.size());
  const auto draws = drawsByIssue(history);
  const auto present = slipFolderNames(folder);
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string& name = list.entry(i).name;
    list.setChecked(i, false);
    const bool group = isGroupSlipName(name);
    const std::string issue = firstCharacters(name, 7);
    const auto found = draws.find(issue);
    const DrawRecord* draw = found == draws.end() ? nullptr : found->second;
    if (draw == nullptr) {
      lines.push_back((group ? "◎组选投单：" : "●直选投单：") + name);
      lines.push_back(issue + "期还没有开奖");
    } else {
      const std::filesystem::path file = folder.slipFile(name);
      const bool listed = !present || present->count(platform::utf8Text(file.filename())) > 0;
      const std::string section = listed ? slipNumberSection(readWholeFile(file)) : std::string();
      const std::string& wanted = group ? draw->group : draw->straight;
      const size_t at = wanted.empty() ? std::string::npos : section.find(wanted);
      if (at == std::string::npos) {
        lines.push_back((group ? "◎组选投单：" : "●直选投单：") + name);
        lines.push_back("没有命中");
      } else {
        const std::string matching = section.substr(at, 3);
        lines.push_back((group ? "☆组选投单：" : "★直选投单：") + name);
        lines.push_back("开奖号码：" + draw->straight + (group ? "，中奖组选：" : "，中奖直选：") +
                        matching);
        list.setChecked(i, true);
        (group ? report.groupHits : report.straightHits) += 1;
      }
    }
    lines.emplace_back();
  }
  list.setCurrent(list.empty() ? std::nullopt : std::optional<size_t>(0));
  report.text = joinLinesCrLf(lines);

  // The counts go into the text before it becomes the document: the same
  // as the document's own replaceAll, without rebuilding a long document.
  report.rich.setText(
      replaceAllText(replaceAllText(report.text, "◇", std::to_string(report.straightHits)), "◆",
                     std::to_string(report.groupHits)));
  colourToLineEnd(report.rich, "★", kStraightWinColour);
  colourToLineEnd(report.rich, "☆", kGroupWinColour);
  for (const size_t at : report.rich.findAll("中奖")) {
    report.rich.colourRange(at + 5, 3, kWinningNumberColour);
    report.rich.boldRange(at + 5, 3);
  }
  return report;
}

PrizeCheckOutcome checkPrizes(SlipList& list, const ProgramFolder& folder,
                              const DrawHistory& history, const std::string& dateText) {
  PrizeCheckOutcome result;
  if (list.empty()) {
    result.outcome = Outcome::refusal("你至少要生成一份投注单！");
    return result;
  }
  if (Outcome refusal = refuseUnsafeNames(list.names()); refusal.refused) {
    result.outcome = std::move(refusal);
    return result;
  }
  PrizeCheckReport report = buildPrizeReport(list, folder, history, dateText);
  result.reportText = report.text;
  result.filledReportText = report.rich.text();
  result.report = std::move(report.rich);
  result.straightHits = report.straightHits;
  result.groupHits = report.groupHits;
  for (const auto& [path, content] : {std::pair{folder.reportTextFile(), report.text},
                                      std::pair{folder.reportRtfFile(), result.report.toRtf()}}) {
    const WriteResult written = path == folder.reportRtfFile()
                                    ? writeFileBytesAtomically(path, content)
                                    : writeTextFileAtomically(path, content);
    if (!written) {
      result.outcome = Outcome::refusal(written.message());
      return result;
    }
  }
  result.fileToOpen = folder.reportRtfFile();
  const bool anyHit = report.straightHits + report.groupHits > 0;
  result.openResultsPage = anyHit;
  // A check without a hit ends quietly.
  result.outcome = Outcome::done(anyHit ? SoundCue::Win : SoundCue::None);
  return result;
}

}  // namespace tolvane
