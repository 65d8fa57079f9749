#include "slips/prize_check.h"

#include <vector>

#include "files/text_file.h"
#include "slips/slip_file_reader.h"
#include "slips/slip_name.h"

namespace tolvane {
namespace {

constexpr Rgb kStraightWinColour = 0x0000FF;
constexpr Rgb kGroupWinColour = 0xC04000;
constexpr Rgb kWinningNumberColour = 0xFF00FF;

const DrawRecord* drawOfIssue(const DrawHistory& history, const std::string& issue) {
  for (size_t row = history.count(); row >= 1; --row) {
    if (history.row(row).issue == issue) return &history.row(row);
  }
  return nullptr;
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
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string& name = list.entry(i).name;
    list.setChecked(i, false);
    const bool group = isGroupSlipName(name);
    const std::string issue = firstCharacters(name, 7);
    const DrawRecord* draw = drawOfIssue(history, issue);
    if (draw == nullptr) {
      lines.push_back((group ? "◎组选投单：" : "●直选投单：") + name);
      lines.push_back(issue + "期还没有开奖");
    } else {
      const std::string section = slipNumberSection(readWholeFile(folder.slipFile(name)));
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

  report.rich.setText(report.text);
  report.rich.replaceAll("◇", std::to_string(report.straightHits));
  report.rich.replaceAll("◆", std::to_string(report.groupHits));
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
    result.outcome = OperationOutcome::refusal("你至少要生成一份投注单！");
    return result;
  }
  if (auto refusal = refuseUnsafeNames(list.names())) {
    result.outcome = *refusal;
    return result;
  }
  const PrizeCheckReport report = buildPrizeReport(list, folder, history, dateText);
  result.reportText = report.text;
  result.filledReportText = report.rich.text();
  result.report = report.rich;
  result.straightHits = report.straightHits;
  result.groupHits = report.groupHits;
  for (const auto& [path, content] : {std::pair{folder.reportTextFile(), report.text},
                                      std::pair{folder.reportRtfFile(), report.rich.toRtf()}}) {
    const WriteResult written = path == folder.reportRtfFile()
                                    ? writeFileBytesAtomically(path, content)
                                    : writeTextFileAtomically(path, content);
    if (!written) {
      result.outcome = OperationOutcome::refusal(written.message());
      return result;
    }
  }
  result.fileToOpen = folder.reportRtfFile();
  const bool anyHit = report.straightHits + report.groupHits > 0;
  result.openResultsPage = anyHit;
  // A check without a hit ends quietly.
  result.outcome = OperationOutcome::done(anyHit ? kCueWin : std::string_view());
  return result;
}

}  // namespace tolvane
