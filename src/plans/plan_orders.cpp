/*
 * Turns plans into the text of a purchase order and writes that text to the report files. One path
 * orders the plan shown, number by number at each number's own multiple; the other walks the
 * checked plans and orders each at the multiple of its coming row. Both find that row with
 * comingIssueRow, which needs a recoloured table: the first relies on its caller for this, the
 * second recolours after each load. Both change the panel, so what it shows afterwards can differ
 * from before the call.
 */
#include "plans/plan_orders.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/ascii_text.h"
#include "files/text_file.h"
#include "plans/plan_text.h"
#include "text/rich_text_document.h"

namespace tolvane {
namespace {

constexpr std::string_view kTenSpaces = "          ";

// Bets per issue of a row: its bet count over its multiple.
std::string betsPerIssueText(const PlanRowCells& row) {
  // A row of 300 bets at multiple 3 gives "100". A multiple of 0 gives "0" instead of a division
  // by zero.
  const double multiple = leadingNumber(row[kPlanMultiple]);
  if (multiple == 0) return "0";
  return plainNumberText(leadingNumber(row[kPlanBets]) / multiple);
}

// Adds to a running total that is kept as a whole number, halves rounded
// away from zero.
double addRounded(double total, double amount) { return std::round(total + amount); }

// The plan name alone decides the wording. The tests run from special to general: a name with
// "●位码" also contains "●", so the plain "●" branch must come after the others that look for it.
// The first three branches print the part of the name behind the first "→", or the whole name if
// it has none; the last two list the numbers themselves. A name with neither mark adds nothing.
void addNumbersPart(std::vector<std::string>& lines, std::string_view name, const std::string& bets,
                    const std::vector<std::string>& numbers) {
  const size_t arrow = name.find("→");
  const std::string tail(
      arrow == std::string_view::npos ? name : name.substr(arrow + std::string_view("→").size()));
  if (contains(name, "●位码")) {
    lines.push_back("购买号码：●直选 " + tail + " 共" + bets + "注");
  } else if (contains(name, "●胆") && contains(name, "拖") && contains(name, "组六")) {
    lines.push_back("购买号码：●直选胆拖 " + tail + " 共" + bets + "注");
  } else if (contains(name, "●复式") && contains(name, "组六")) {
    lines.push_back("购买号码：●直选复式 " + tail + " 共" + bets + "注");
  } else if (contains(name, "●")) {
    lines.push_back("购买号码：●直选 共" + bets + "注，即：");
    for (auto& line : orderNumberLines(numbers)) lines.push_back(std::move(line));
  } else if (contains(name, "◎")) {
    lines.push_back("购买号码：◎组选 共" + bets + "注，即：");
    for (auto& line : orderNumberLines(numbers)) lines.push_back(std::move(line));
  }
}

}  // namespace

// Cuts by position and does not check the separators. The length given for the day is that of the
// whole text, so the day part runs to the end.
std::string orderDateText(std::string_view planDate) {
  return firstCharacters(planDate, 4) + "年" + middleCharacters(planDate, 6, 2) + "月" +
         middleCharacters(planDate, 9, characterCount(planDate)) + "日";
}

std::vector<std::string> orderNumberLines(const std::vector<std::string>& numbers) {
  constexpr size_t kLines = 5, kColumns = 10, kPerBlock = kLines * kColumns;
  const size_t blocks = (numbers.size() + kPerBlock - 1) / kPerBlock;
  // The numbers of each line by column, cut to three characters (never
  // inside one) and laid out only when the line is complete.
  std::vector<std::array<std::string, kColumns>> places(blocks * kLines);
  std::vector<bool> used(places.size(), false);
  for (size_t i = 0; i < numbers.size(); ++i) {
    const size_t block = i / kPerBlock, within = i % kPerBlock;
    const size_t column = within / kLines, place = block * kLines + within % kLines;
    places[place][column] = firstCharacters(numbers[i], 3);
    used[place] = true;
  }
  std::vector<std::string> lines;
  for (size_t place = 0; place < places.size(); ++place) {
    // A line stays unused only when the last block holds fewer than five numbers: with three, its
    // last two lines are left out.
    if (used[place]) {
      std::string line(kTenSpaces);
      for (size_t column = 0; column < kColumns; ++column) {
        // The wider gap splits the ten columns into two groups of five.
        if (column > 0) line += column == 5 ? "  " : " ";
        const std::string& number = places[place][column];
        // Three blanks stand in for a missing number and keep the columns aligned.
        line += number.empty() ? std::string("   ") : number;
      }
      lines.push_back(std::move(line));
    }
    if (place % kLines == kLines - 1 && place + 1 < places.size()) lines.emplace_back();
  }
  return lines;
}

PlanOrder orderCurrentPlan(PlanPanel& panel, std::string_view shortDate) {
  PlanOrder order;
  if (!panel.table.holdsPlan()) {
    order.outcome = Outcome::refusal(std::string(kNoPlanShownMessage));
    return order;
  }
  const auto coming = comingIssueRow(panel.table);
  if (!coming) {
    order.outcome = Outcome::refusal(std::string(kAllIssuesPastMessage));
    return order;
  }
  const PlanRowCells& row = panel.table.row(*coming).cells;
  // The kind of bet is that of the plan shown, even when the list was
  // refilled since and has no current entry.
  const std::string shownName = panel.tablePlan.empty() ? panel.currentPlanName() : panel.tablePlan;
  std::vector<std::string> lines = {
      "购买彩种：中国福利彩票3D",
      "购买期号：第" + row[kPlanIssue] + "期",
      "开奖日期：" + orderDateText(row[kPlanDate]),
      contains(shownName, "●") ? "投注形式：●直选" : "投注形式：◎组选",
  };
  // Largest multiple first; numbers of equal multiple keep their order.
  std::vector<double> multiples(panel.numbers.size());
  std::vector<size_t> sorted(panel.numbers.size());
  for (size_t n = 0; n < sorted.size(); ++n) {
    multiples[n] = leadingNumber(panel.numbers.multiple(n));
    sorted[n] = n;
  }
  std::stable_sort(sorted.begin(), sorted.end(),
                   [&multiples](size_t a, size_t b) { return multiples[a] > multiples[b]; });
  // The panel's own grid is reordered, not a copy, so the numbers stay sorted after the order is
  // made.
  panel.numbers = panel.numbers.reordered(sorted);
  double total = 0;
  size_t written = 0;
  for (size_t n = 0; n < panel.numbers.size(); ++n) {
    const std::string& multipleText = panel.numbers.multiple(n);
    const double multiple = leadingNumber(multipleText);
    if (!(multiple > 0)) continue;
    lines.push_back(std::string(written == 0 ? "号码倍数：" : kTenSpaces) +
                    std::string(panel.numbers.number(n)) + "  " + multipleText + "倍×2元/倍" +
                    "= " + plainNumberText(multiple * 2) + " 元");
    // Rounding follows each addition: multiples 2.5 and 1.2 bring the total to 3 and then to 4.
    total = addRounded(total, multiple);
    // Numbers left out above do not count towards the group of five.
    if (++written % 5 == 0) lines.emplace_back();
  }
  lines.push_back("本期投资：" + plainNumberText(total * 2) + " 元");
  lines.push_back("委托时间：" + std::string(shortDate));
  order.text = joinLinesCrLf(lines);
  order.outcome = Outcome::ok();
  return order;
}

// The panel serves as the workspace: table, numbers, current entry and table plan are replaced for
// each checked plan, while the parameter fields are not touched. storeEditedPlan allows for that
// difference.
PlanOrder orderCheckedPlans(PlanPanel& panel, const PlanClock& clock,
                            const std::filesystem::path& planFile) {
  PlanOrder order;
  if (panel.list.empty()) {
    order.outcome = Outcome::refusal(std::string(kNoPlanListedMessage));
    return order;
  }
  if (std::none_of(panel.list.begin(), panel.list.end(),
                   [](const PlanListEntry& entry) { return entry.checked; })) {
    order.outcome = Outcome::refusal(std::string(kNoPlanCheckedMessage));
    return order;
  }
  std::vector<std::string> lines;
  double total = 0;
  for (size_t index = 0; index < panel.list.size(); ++index) {
    if (!panel.list[index].checked) continue;
    const std::string& name = panel.list[index].name;
    // Entry and table plan move together with the table, so that a later edit is stored under the
    // plan then shown.
    panel.currentEntry = index;
    panel.tablePlan = name;
    const PlanRecord record = loadPlan(planFile, name).value_or(PlanRecord{});
    panel.table = PlanTable::fromCells(record.rows);
    panel.numbers = numbersGridOf(record.numbers);
    // Must come before comingIssueRow, which needs the colours of this table.
    recolourPlanPanel(panel, clock);
    const auto coming = comingIssueRow(panel.table);
    if (!coming) continue;

    const PlanRowCells& row = panel.table.row(*coming).cells;
    const std::string bets = betsPerIssueText(row);
    // The number is the plan's place in the list, not a running count: with only the first and
    // third plans checked, the orders are numbered 1 and 3.
    lines.push_back("【第" + std::to_string(index + 1) + "单】");
    lines.push_back("购买彩种：中国福利彩票3D");
    lines.push_back("计划名称：" + name);
    lines.push_back("购买期号：第" + row[kPlanIssue] + "期");
    lines.push_back("开奖日期：" + orderDateText(row[kPlanDate]));
    addNumbersPart(lines, name, bets, record.numbers);
    // The bets cell already includes the multiple: 300 bets at multiple 3 cost 600 yuan, printed
    // as 3 times 100 bets times 2.
    const double amount = leadingNumber(row[kPlanBets]) * 2;
    lines.push_back("购买倍数：" + row[kPlanMultiple] + "倍");
    lines.push_back("本单投资：" + row[kPlanMultiple] + "倍×" + bets +
                    "注×2元/注= " + plainNumberText(amount) + " 元");
    lines.emplace_back();
    total = addRounded(total, amount);
  }
  lines.push_back("€合计投资：" + plainNumberText(total) + "元");
  order.text = joinLinesCrLf(lines);
  order.outcome = Outcome::ok();
  return order;
}

// The text file goes first. If it fails, the rich text file is not touched; if only the second
// write fails, the text file already holds the new order.
WriteResult writeOrderFiles(const ProgramFolder& folder, std::string_view text) {
  WriteResult written = writeTextFileAtomically(folder.reportTextFile(), text);
  if (!written) return written;
  return writeFileBytesAtomically(folder.reportRtfFile(), RichTextDocument(text).toRtf());
}

}  // namespace tolvane
