#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "grid/stats_grid.h"
#include "history/draw_history.h"
#include "slips/position_compound_slip.h"

namespace tolvane {

// The position ball panel: three rows (positions 1-3) of ten balls, ball b
// = 10 * (position - 1) + slot (b and slot counted from 0 here). A lit ball
// allows the digit its slot shows at that position. The digits of a row are
// in plain order 0-9 or in temperature order.
class BallPanel {
 public:
  static constexpr size_t kPositions = 3;
  static constexpr size_t kSlots = 10;
  static constexpr size_t kBalls = kPositions * kSlots;
  static constexpr std::string_view kTemperatureCaption = "按温度排序";  // offers temperature
  static constexpr std::string_view kPlainCaption = "按球值排序";        // offers plain order
  // Digit label colours: lit, unlit, and the design colour the labels keep
  // until a change first colours them (every ball lit at the first start).
  static constexpr Rgb kLitDigit = 0xFFFFFF;
  static constexpr Rgb kUnlitDigit = 0x808080;
  static constexpr Rgb kDesignDigit = 0x404040;

  BallPanel();

  bool lit(size_t ball) const { return balls_.at(ball).lit; }
  char digit(size_t ball) const { return balls_.at(ball).digit; }
  Rgb digitColour(size_t ball) const;
  bool temperatureOrder() const { return temperatureOrder_; }
  // The order button's caption: what a press on it does.
  std::string orderCaption() const;

  // A click on ball b's digit.
  void toggle(size_t ball);
  // "全": every ball lit.
  void lightAll();
  // "反": every ball reversed.
  void invert();
  // The order button: to temperature order, computed from the history, or
  // back to plain order; in either case a lit digit stays lit wherever it
  // now stands.
  void toggleOrder(const DrawHistory& history);

  // Sets the lit balls of each position from a pattern label of three parts
  // joined by "-" (regrouping and position-window patterns): the digits of a
  // part are lit, "*" lights all ten, and for an item whose name contains
  // "0-0" the digits of a part are the ones left dark. Any other label
  // changes nothing; returns whether it was used.
  bool loadPatternLabel(std::string_view itemName, std::string_view label);

  // 投注需求: the straight numbers the choice allows, and its caption.
  long long betCount() const;
  std::string betCountText() const;

  // The digits of the lit balls per position, in slot order (the position
  // slip of the selection).
  PositionDigits litDigits() const;

  // The saved state: "hqxz" (30 characters, "1" lit, "0" dark), "hqsz" (30
  // digits, one per ball) and "c4" (the order button's caption).
  std::string litText() const;
  std::string digitText() const;
  // Restores from the saved values; an empty value keeps its part as it is
  // (every ball lit in design colours, digits 0-9). A row of "hqsz" that is
  // not the ten digits in some order keeps plain order, and a caption that
  // is neither of the two texts means plain order.
  void restore(std::string_view hqxz, std::string_view hqsz, std::string_view c4);

  // The temperature order of one position (0-2): the digits by heat, hottest
  // first, equal heats larger digit first. Heat adds the row number (1 =
  // oldest) of each draw, walking from the latest draw back until every
  // digit has been seen at that position.
  static std::array<char, kSlots> temperatureDigits(const DrawHistory& history, size_t position);

 private:
  struct Ball {
    bool lit = true;
    char digit = '0';
    bool coloured = false;  // false: still the design colour
  };
  void setLit(size_t ball, bool lit);

  std::array<Ball, kBalls> balls_;
  bool temperatureOrder_ = false;
};

}  // namespace tolvane
