/*
 * Checks that parseBacktestPlan gives back the very plan that backtestPlanText wrote as one line,
 * and that it refuses malformed text with a message. Plans are compared whole, so a field lost on
 * either side shows once a plan sets it away from its default. The catalogue's item names are
 * checked too, because they share that line with its separators.
 */
#include "backtest/backtest_plan.h"

#include <gtest/gtest.h>

#include "stats/catalogue.h"

namespace tolvane {
namespace {

// The omission count and the multiple both differ from their default of 1, so dropping either one
// breaks the comparison.
BacktestPlan planOf(SelectionForm form) {
  BacktestPlan plan;
  plan.rule.form = form;
  plan.omissionCount = 3;
  plan.multiple = 2;
  plan.range.last = 500;
  return plan;
}

TEST(BacktestPlan, EveryFormSurvivesTheOldSettingsText) {
  BacktestPlan marked = planOf(SelectionForm::MarkedItems);
  // The last name holds a dash, which also parts the two bounds of optimise; inside a name it must
  // stay text.
  marked.rule.items = {"●跨度", "●位码111", "●不定位1码出1-1"};
  marked.rule.optimise = OptimiseRange{1, 2};
  BacktestPlan plainMarked = planOf(SelectionForm::MarkedItems);
  plainMarked.rule.items = {"●豹子"};
  BacktestPlan top = planOf(SelectionForm::TopDue);
  top.rule.top = 7;
  top.rule.family = "●位码";
  BacktestPlan threshold = planOf(SelectionForm::Threshold);
  threshold.rule.column = ThresholdColumn::Omission;
  threshold.rule.minimum = 25;
  BacktestPlan fromTo = planOf(SelectionForm::TopDue);
  fromTo.range.from = "2025001";
  fromTo.range.to = "2025200";
  for (const BacktestPlan& plan : {marked, plainMarked, top, threshold, fromTo}) {
    const std::string text = backtestPlanText(plan);
    SCOPED_TRACE(text);
    const Result<BacktestPlan> parse = parseBacktestPlan(text);
    ASSERT_TRUE(parse.ok()) << parse.message();
    EXPECT_EQ(*parse, plan);
  }
}

TEST(BacktestPlan, MalformedFieldsAreRefused) {
  for (const char* text : {"form=sometimes", "t=x", "optimise=3-1", "optimise=2",
                           "multiple=", "column=sum", "top=1.5", "nonsense"}) {
    SCOPED_TRACE(text);
    const Result<BacktestPlan> parse = parseBacktestPlan(text);
    EXPECT_FALSE(parse.ok());
    EXPECT_NE(parse.message().find("保存的回测设置有误"), std::string::npos) << parse.message();
  }
  // Unknown keys are passed over; missing ones keep their defaults.
  const Result<BacktestPlan> later = parseBacktestPlan("form=top;colour=red");
  ASSERT_TRUE(later.ok());
  EXPECT_EQ(later->rule.form, SelectionForm::TopDue);
  EXPECT_EQ(later->omissionCount, 1);
}

// Items are joined by | and fields by ;, so a name holding either would be cut in two when read
// back.
TEST(BacktestPlan, NoItemNameHoldsASeparator) {
  for (const CombinationItem& item : catalogueItems())
    EXPECT_EQ(item.name.find_first_of("=;|,"), std::string::npos) << item.name;
}

}  // namespace
}  // namespace tolvane
