/*
 * Turns a backtest plan into named text fields and back, and decides whether a plan may run.
 * Writing and reading share the same keys and value words, so a change to one side needs the same
 * change on the other. Reading checks little more than the form of a value; the limits on numbers,
 * issues and items are applied by planRefusal, which first drops the options of other rules. A
 * plan that was read successfully can therefore still be refused.
 */
#include "backtest/backtest_plan.h"

#include <charconv>
#include <limits>

#include "files/number_text.h"
#include "files/text_file.h"
#include "stats/catalogue.h"
#include "stats/omission_count.h"

namespace tolvane {
namespace {

// Accepts the text only when the number takes up all of it: "12" passes, while "12x", " 12" and
// "+12" fail. A number too large for the type fails as well. With "12x" the value has already
// become 12 when false is returned, so a caller must not use it after a failure.
template <typename Integer>
bool readWhole(std::string_view text, Integer& value) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size();
}

// These words are what readBacktestPlanField compares against; a new form needs its word in both
// places.
std::string_view formName(SelectionForm form) {
  switch (form) {
    case SelectionForm::MarkedItems:
      return "items";
    case SelectionForm::TopDue:
      return "top";
    case SelectionForm::Threshold:
      return "threshold";
  }
  return "items";
}

std::string joined(const std::vector<std::string>& parts, char separator) {
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += separator;
    text += parts[i];
  }
  return text;
}

std::string omissionBoundsText() {
  return "欲出指数统计的遗漏次数应在-" + wholeNumberText(kMostOmissionCount) + "到" +
         wholeNumberText(kMostOmissionCount) + "之间！";
}

// The fixed length matters beyond the format: planRefusal compares two issues as strings, which
// orders them as numbers only when both have the same count of digits.
bool isIssueText(std::string_view text) {
  return text.size() == 7 && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The comparison is exact, byte by byte, and stops at the first catalogue item that matches.
bool startsSomeItemName(std::string_view family) {
  for (const CombinationItem& item : catalogueItems())
    if (item.name.starts_with(family)) return true;
  return false;
}

}  // namespace

// Splits at the first dash, so "2-3" gives 2 and 3. "-1-3" fails because nothing stands before
// that dash, "2-3-4" because "3-4" is no whole number, and "3-2" because the ends are reversed.
std::optional<OptimiseRange> parseOptimiseRange(std::string_view text) {
  const size_t dash = text.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  OptimiseRange range;
  if (!readWhole(text.substr(0, dash), range.low) || !readWhole(text.substr(dash + 1), range.high))
    return std::nullopt;
  if (range.low < 0 || range.high < range.low) return std::nullopt;
  return range;
}

std::vector<BacktestPlanField> backtestPlanFields(const BacktestPlan& plan) {
  const SelectionRule& rule = plan.rule;
  std::string optimise;
  // Without a range the value stays empty, which readBacktestPlanField takes as no range.
  if (rule.optimise)
    optimise = wholeNumberText(rule.optimise->low) + "-" + wholeNumberText(rule.optimise->high);
  return {
      {"form", std::string(formName(rule.form))},
      {"t", wholeNumberText(plan.omissionCount)},
      {"multiple", wholeNumberText(plan.multiple)},
      {"price", wholeNumberText(plan.price)},
      {"last", wholeNumberText(plan.range.last)},
      {"from", plan.range.from},
      {"to", plan.range.to},
      {"items", joined(rule.items, '|')},
      {"optimise", std::move(optimise)},
      {"top", wholeNumberText(rule.top)},
      {"family", rule.family},
      {"column", rule.column == ThresholdColumn::Due ? "due" : "omission"},
      {"min", wholeNumberText(rule.minimum)},
  };
}

// Changes only the member that belongs to the key, so fields that are absent keep what the plan
// held before. After false the plan may be partly changed and should be dropped.
bool readBacktestPlanField(BacktestPlan& plan, std::string_view key, std::string_view value) {
  if (key == "form") {
    if (value == "items") {
      plan.rule.form = SelectionForm::MarkedItems;
    } else if (value == "top") {
      plan.rule.form = SelectionForm::TopDue;
    } else if (value == "threshold") {
      plan.rule.form = SelectionForm::Threshold;
    } else {
      return false;
    }
  } else if (key == "t") {
    return readWhole(value, plan.omissionCount);
  } else if (key == "multiple") {
    return readWhole(value, plan.multiple);
  } else if (key == "price") {
    return readWhole(value, plan.price);
  } else if (key == "last") {
    return readWhole(value, plan.range.last);
  } else if (key == "from") {
    plan.range.from = value;
  } else if (key == "to") {
    plan.range.to = value;
  } else if (key == "items") {
    // The list is replaced, not extended, and empty parts are skipped: "a||b" gives two items, and
    // an empty value gives none.
    plan.rule.items.clear();
    if (!value.empty())
      for (std::string& item : splitText(value, '|'))
        if (!item.empty()) plan.rule.items.push_back(std::move(item));
  } else if (key == "optimise") {
    // Cleared first so that an empty value removes an earlier range; a value that is not empty
    // must parse.
    plan.rule.optimise.reset();
    if (!value.empty()) {
      plan.rule.optimise = parseOptimiseRange(value);
      return plan.rule.optimise.has_value();
    }
  } else if (key == "top") {
    return readWhole(value, plan.rule.top);
  } else if (key == "family") {
    plan.rule.family = value;
  } else if (key == "column") {
    if (value == "due") {
      plan.rule.column = ThresholdColumn::Due;
    } else if (value == "omission") {
      plan.rule.column = ThresholdColumn::Omission;
    } else {
      return false;
    }
  } else if (key == "min") {
    return readWhole(value, plan.rule.minimum);
  }
  return true;
}

Result<BacktestPlan> savedPlanRefusal(std::string_view field) {
  return Result<BacktestPlan>::refused("保存的回测设置有误（" + std::string(field) +
                                       "），已改用默认设置。");
}

std::string backtestPlanText(const BacktestPlan& plan) {
  std::string text;
  for (const BacktestPlanField& field : backtestPlanFields(plan)) {
    if (!text.empty()) text += ';';
    text.append(field.key).append("=").append(field.value);
  }
  return text;
}

// Starts from the default plan, so "t=3;multiple=2" sets those two and leaves the rest at their
// defaults. A key given twice keeps the later value.
Result<BacktestPlan> parseBacktestPlan(std::string_view text) {
  BacktestPlan plan;
  for (const std::string& field : splitText(text, ';')) {
    if (field.empty()) continue;
    // Only the first equals sign separates, so a value may contain more of them.
    const size_t equals = field.find('=');
    if (equals == std::string::npos) return savedPlanRefusal(field);
    const std::string_view key = std::string_view(field).substr(0, equals);
    if (!readBacktestPlanField(plan, key, std::string_view(field).substr(equals + 1)))
      return savedPlanRefusal(field);
  }
  return plan;
}

// Both the text and the number parsed from it are checked, and either failure gives the same
// message with the bounds.
Result<int> readBacktestOmissionCount(std::string_view text) {
  const int count = parseOmissionCount(text);
  if (omissionCountRangeRefusal(text).refused || count < -kMostOmissionCount ||
      count > kMostOmissionCount)
    return Result<int>::refused(omissionBoundsText());
  return count;
}

// Works on its own copy, so the caller's plan keeps its options. A top-K plan that still carries
// three marked items comes back with none, but with its K and family unchanged.
BacktestPlan planForItsRule(BacktestPlan plan) {
  const SelectionRule defaults;
  SelectionRule& rule = plan.rule;
  if (rule.form != SelectionForm::MarkedItems) {
    rule.items.clear();
    rule.optimise.reset();
  }
  if (rule.form != SelectionForm::TopDue) {
    rule.top = defaults.top;
    rule.family.clear();
  }
  if (rule.form != SelectionForm::Threshold) {
    rule.column = defaults.column;
    rule.minimum = defaults.minimum;
  }
  return plan;
}

// Checks run in a fixed order and the first failure is the one told. They look at the trimmed
// copy, so a bad tolerance range left over from the marked-items rule cannot stop a threshold run.
Outcome planRefusal(const BacktestPlan& whole) {
  const auto refuse = [](std::string_view message) {
    return Outcome::refusal(std::string(message));
  };
  const BacktestPlan plan = planForItsRule(whole);
  if (plan.rule.optimise && plan.rule.optimise->low < 0) return refuse(kBadOptimiseRangeMessage);
  if (plan.omissionCount == 0) return refuse("欲出指数统计至少需要1次遗漏！");
  // Negative counts are allowed: -5 passes, 0 was refused just above.
  if (plan.omissionCount < -kMostOmissionCount || plan.omissionCount > kMostOmissionCount)
    return refuse(omissionBoundsText());
  if (plan.multiple < 1 || plan.multiple > 10000) return refuse("倍数应在1到10000之间！");
  if (plan.price < 1 || plan.price > 10000) return refuse("每注金额应在1到10000元之间！");
  // True when exactly one end is given; after this, testing one end tells about both.
  if (plan.range.from.empty() != plan.range.to.empty())
    return refuse("请同时给出起始期号和结束期号！");
  if (!plan.range.from.empty()) {
    if (!isIssueText(plan.range.from) || !isIssueText(plan.range.to))
      return refuse("起始期号和结束期号应为7位数字，如 2026001！");
    // A string comparison suffices after the digit check: "2026010" comes after "2026002".
    if (plan.range.from > plan.range.to) return refuse("起始期号不能在结束期号之后！");
  } else if (plan.range.last < 1) {
    // The number of last draws counts only when no issues are given, so a plan with both ends
    // passes whatever it holds.
    return refuse("回测期数至少为1期！");
  }
  const SelectionRule& rule = plan.rule;
  switch (rule.form) {
    case SelectionForm::MarkedItems:
      if (rule.items.empty()) return refuse("你至少要勾选一个组合项目！");
      break;
    case SelectionForm::TopDue:
      if (rule.top < 1 || rule.top > kMostTopRows)
        return refuse("排名K应在1到" + wholeNumberText(kMostTopRows) + "之间！");
      // An empty family means no restriction and skips the catalogue search.
      if (!rule.family.empty() && !startsSomeItemName(rule.family))
        return refuse("没有以“" + rule.family + "”开头的组合形态！");
      break;
    case SelectionForm::Threshold:
      if (rule.minimum < 0) return refuse("阈值不能小于0！");
      break;
  }
  return {};
}

}  // namespace tolvane
