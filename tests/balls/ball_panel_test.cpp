/*
 * Drives a panel of 30 balls, ten for each of three positions, through toggling, reordering,
 * saving and loading of patterns. The bet count is the product of the lit balls per position, so
 * most expectations can be worked out from the lit rows. A ball index names a slot, not a digit:
 * digitText tells which digit stands in a slot and litText whether that slot is lit. Both texts
 * must be read together once a row has left plain order.
 */
#include "balls/ball_panel.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

// Issues are numbered upwards from 2026001 in the order given, so the last number in the list is
// the latest draw.
DrawHistory historyOf(const std::vector<std::string>& numbers) {
  DrawHistory history;
  int issue = 2026001;
  for (const std::string& number : numbers) {
    history.append(makeDrawRecord(std::to_string(issue++), number));
  }
  return history;
}

std::string row(const BallPanel& panel, size_t position) {
  return panel.digitText().substr(position * 10, 10);
}

TEST(BallPanel, CountsTogglesAllAndInvert) {
  BallPanel panel;
  EXPECT_EQ(panel.betCount(), 1000);
  EXPECT_EQ(panel.digitColour(0), BallPanel::kDesignDigit);  // first start
  // Ball 14 is slot 4 of the middle position, which leaves 10 x 9 x 10 = 900 bets.
  panel.toggle(14);
  EXPECT_EQ(panel.betCountText(), "投注需900注");
  EXPECT_EQ(panel.digitColour(14), BallPanel::kUnlitDigit);
  EXPECT_EQ(panel.digitColour(13), BallPanel::kDesignDigit);  // only the toggled one
  const std::string before = panel.litText();
  panel.invert();
  // The outer positions now have no lit ball, and one empty position makes the whole product 0.
  EXPECT_EQ(panel.betCount(), 0);  // one lit ball in position 2 only
  panel.invert();
  EXPECT_EQ(panel.litText(), before);
  for (size_t ball = 0; ball < 10; ++ball) panel.toggle(ball);
  EXPECT_EQ(panel.betCountText(), "投注需0注");
  panel.lightAll();
  EXPECT_EQ(panel.betCount(), 1000);
  // After lightAll a lit ball has the ordinary lit colour, no longer the one a fresh panel starts
  // with.
  EXPECT_EQ(panel.digitColour(5), BallPanel::kLitDigit);
}

TEST(BallPanel, TemperatureOrderOfTheExampleHistory) {
  const DrawHistory history =
      historyOf({"123", "456", "789", "012", "345", "678", "901", "234", "567", "890"});
  // The first digits run 1, 4, 7, 0, 3, 6, 9, 2, 5, 8, once each, so the hottest-first order is
  // simply latest first.
  const auto digits = BallPanel::temperatureDigits(history, 0);
  EXPECT_EQ(std::string(digits.begin(), digits.end()), "8529630741");
  // Empty history: every heat 0, larger digits first.
  const auto cold = BallPanel::temperatureDigits(DrawHistory{}, 2);
  EXPECT_EQ(std::string(cold.begin(), cold.end()), "9876543210");
  // Equal heats and digits never seen come larger first.
  const auto partial = BallPanel::temperatureDigits(historyOf({"900", "900", "100", "200"}), 0);
  // Recency alone does not decide: 9, drawn in the first two draws, still stands before 1, drawn
  // once in the third.
  EXPECT_EQ(std::string(partial.begin(), partial.end()), "2918765430");
}

TEST(BallPanel, LitDigitsFollowTheirDigitThroughBothOrders) {
  const DrawHistory history =
      historyOf({"123", "456", "789", "012", "345", "678", "901", "234", "567", "890"});
  BallPanel panel;
  // Leaves just digits 3 and 7 lit in the first position; in plain order slot and digit are the
  // same.
  for (size_t slot = 0; slot < 10; ++slot) {
    if (slot != 3 && slot != 7) panel.toggle(slot);
  }
  panel.toggleOrder(history);
  EXPECT_TRUE(panel.temperatureOrder());
  // The caption offers the order that the next press would bring, not the one in force.
  EXPECT_EQ(panel.orderCaption(), "按球值排序");
  EXPECT_EQ(row(panel, 0), "8529630741");
  EXPECT_EQ(panel.litText().substr(0, 10), "0000010100");  // where 3 and 7 now stand
  EXPECT_EQ(panel.litDigits().first, "37");
  panel.toggleOrder(history);
  EXPECT_EQ(row(panel, 0), "0123456789");
  EXPECT_EQ(panel.litText().substr(0, 10), "0001000100");
  EXPECT_EQ(panel.orderCaption(), "按温度排序");
}

TEST(BallPanel, SavedStateComesBackInTemperatureOrder) {
  const DrawHistory history = historyOf({"123", "456", "789", "012", "345"});
  BallPanel panel;
  panel.toggle(12);
  panel.toggleOrder(history);
  BallPanel restarted;
  // The caption is part of the saved state: it is what tells the restored panel that its rows are
  // in temperature order.
  restarted.restore(panel.litText(), panel.digitText(), panel.orderCaption());
  EXPECT_EQ(restarted.digitText(), panel.digitText());
  EXPECT_EQ(restarted.litText(), panel.litText());
  EXPECT_TRUE(restarted.temperatureOrder());
  EXPECT_EQ(restarted.orderCaption(), "按球值排序");
  EXPECT_EQ(restarted.digitColour(0), BallPanel::kLitDigit);
}

TEST(BallPanel, RestoreOfDamagedOrPartialValues) {
  BallPanel panel;
  // "0" in place 12 darkens ball 12 (position 2, digit 1); a short value
  // leaves the rest lit; a row that is not the ten digits keeps plain order.
  panel.restore("11111111111011",
                "9876543210"
                "1123456789"
                "0123456789",
                "乱码");
  EXPECT_FALSE(panel.lit(11));
  EXPECT_EQ(panel.digitColour(11), BallPanel::kUnlitDigit);
  EXPECT_TRUE(panel.lit(29));
  EXPECT_EQ(panel.digitText(),
            "9876543210"
            "0123456789"
            "0123456789");
  EXPECT_FALSE(panel.temperatureOrder());
  // One dark ball in the middle position gives 10 x 9 x 10; the repaired digit row does not change
  // the count.
  EXPECT_EQ(panel.betCount(), 900);
}

TEST(BallPanel, LoadingPatternLabels) {
  struct Case {
    const char* item;
    const char* label;
    bool used;
    long long count;
    const char* firstRow;
  } cases[] = {
      {"●随机分组1", "0369-0369-0369", true, 64, "1001001001"},
      {"●隔3分组4码出0-0", "0369-0369-0369", true, 216, "0110110110"},
      {"●位码*21", "*-23-9", true, 20, "1111111111"},
      {"●胆1拖2", "3-01", false, 1000, "1111111111"},
  };
  // The same label lights 0, 3, 6, 9 for the first item (4 x 4 x 4 = 64) but the other six digits
  // for the second (6 x 6 x 6 = 216). A "*" keeps its position fully lit, so "*-23-9" gives 10 x 2
  // x 1 = 20. The two-part label is not used and must leave the panel as it was.
  for (const Case& c : cases) {
    BallPanel panel;
    EXPECT_EQ(panel.loadPatternLabel(c.item, c.label), c.used) << c.label;
    EXPECT_EQ(panel.betCount(), c.count) << c.item;
    EXPECT_EQ(panel.litText().substr(0, 10), c.firstRow) << c.item;
  }
  // The digits are read from the slots, so a panel in temperature order
  // lights the same digits wherever they stand.
  BallPanel panel;
  panel.restore("",
                "9876543210"
                "0123456789"
                "0123456789",
                "按球值排序");
  panel.loadPatternLabel("●位码*21", "1-2-3");
  // Digit 1 stands in slot 8 of the reversed row, so that slot is lit rather than slot 1.
  EXPECT_EQ(panel.litText().substr(0, 10), "0000000010");
  EXPECT_EQ(panel.litDigits().first, "1");
}

}  // namespace
}  // namespace tolvane
