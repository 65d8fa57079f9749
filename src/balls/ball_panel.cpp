/*
 * Holds the state of the 30 balls and derives the bet count, the digits per position and the saved
 * texts from it. A ball's index fixes its position and slot, while the digit it shows can change
 * with the order. Code that works with digits must therefore read the ball's digit, not its slot
 * number. Changes to the lit state go through setLit, which also ends the design colour.
 * toggleOrder carries the lit state along by digit, whereas restore applies both saved texts by
 * ball index.
 */
#include "balls/ball_panel.h"

#include <algorithm>

namespace tolvane {

namespace {

// Yields at least one part, and neighbouring dashes yield an empty one: "1--2" gives "1", "" and
// "2". The parts point into label and live no longer than its text.
std::vector<std::string_view> splitAtDash(std::string_view label) {
  std::vector<std::string_view> parts;
  size_t begin = 0;
  while (true) {
    const size_t found = label.find('-', begin);
    if (found == std::string_view::npos) {
      parts.push_back(label.substr(begin));
      return parts;
    }
    parts.push_back(label.substr(begin, found - begin));
    begin = found + 1;
  }
}

bool isPermutationOfDigits(std::string_view row) {
  if (row.size() != BallPanel::kSlots) return false;
  std::array<bool, BallPanel::kSlots> seen{};
  for (const char c : row) {
    // The range test has to come first, as it keeps the index within seen. Ten characters without
    // a repeat must be all ten digits.
    if (c < '0' || c > '9' || seen[static_cast<size_t>(c - '0')]) return false;
    seen[static_cast<size_t>(c - '0')] = true;
  }
  return true;
}

}  // namespace

BallPanel::BallPanel() {
  for (size_t ball = 0; ball < kBalls; ++ball) {
    balls_[ball].digit = static_cast<char>('0' + ball % kSlots);
  }
}

Rgb BallPanel::digitColour(size_t ball) const {
  const Ball& b = balls_.at(ball);
  if (!b.coloured) return kDesignDigit;
  return b.lit ? kLitDigit : kUnlitDigit;
}

std::string BallPanel::orderCaption() const {
  return std::string(temperatureOrder_ ? kPlainCaption : kTemperatureCaption);
}

void BallPanel::setLit(size_t ball, bool lit) {
  balls_.at(ball).lit = lit;
  // Set even when lit stays the same, so any call moves the ball from the design colour to the lit
  // or unlit one.
  balls_.at(ball).coloured = true;
}

void BallPanel::toggle(size_t ball) { setLit(ball, !balls_.at(ball).lit); }

void BallPanel::lightAll() {
  for (size_t ball = 0; ball < kBalls; ++ball) setLit(ball, true);
}

void BallPanel::invert() {
  for (size_t ball = 0; ball < kBalls; ++ball) setLit(ball, !balls_[ball].lit);
}

std::array<char, BallPanel::kSlots> BallPanel::temperatureDigits(const DrawHistory& history,
                                                                 size_t position) {
  std::array<long long, kSlots> heat{};
  size_t seen = 0;
  // history.row counts from 1, so the walk runs from count down to 1. It ends early once all ten
  // digits have turned up.
  for (size_t row = history.count(); row >= 1 && seen < kSlots; --row) {
    const std::string& straight = history.row(row).straight;
    if (position >= straight.size()) continue;
    const char c = straight[position];
    if (c < '0' || c > '9') continue;
    long long& h = heat[static_cast<size_t>(c - '0')];
    // Row numbers start at 1, so a heat of 0 can only mean a digit not met yet.
    if (h == 0) ++seen;
    // If rows 100 and 99 show 5 and row 98 shows 3, then 5 has heat 199 and 3 has 98.
    h += static_cast<long long>(row);
  }
  std::array<char, kSlots> digits{};
  for (size_t d = 0; d < kSlots; ++d) digits[d] = static_cast<char>('0' + d);
  std::sort(digits.begin(), digits.end(), [&](char left, char right) {
    const long long l = heat[static_cast<size_t>(left - '0')];
    const long long r = heat[static_cast<size_t>(right - '0')];
    // The second comparison settles equal heats, so the order is fully determined. Digits never
    // seen share heat 0 and come last, from larger to smaller.
    return l != r ? l > r : left > right;
  });
  return digits;
}

void BallPanel::toggleOrder(const DrawHistory& history) {
  const bool toTemperature = !temperatureOrder_;
  for (size_t position = 0; position < kPositions; ++position) {
    // The lit digits of the row are noted before any ball gets its new digit; the loop below
    // overwrites what they are read from.
    std::array<bool, kSlots> allowed{};
    for (size_t slot = 0; slot < kSlots; ++slot) {
      const Ball& ball = balls_[position * kSlots + slot];
      if (ball.lit) allowed[static_cast<size_t>(ball.digit - '0')] = true;
    }
    std::array<char, kSlots> digits{};
    if (toTemperature) {
      digits = temperatureDigits(history, position);
    } else {
      for (size_t slot = 0; slot < kSlots; ++slot) digits[slot] = static_cast<char>('0' + slot);
    }
    for (size_t slot = 0; slot < kSlots; ++slot) {
      const size_t ball = position * kSlots + slot;
      balls_[ball].digit = digits[slot];
      setLit(ball, allowed[static_cast<size_t>(digits[slot] - '0')]);
    }
  }
  temperatureOrder_ = toTemperature;
}

bool BallPanel::loadPatternLabel(std::string_view itemName, std::string_view label) {
  const std::vector<std::string_view> parts = splitAtDash(label);
  // The label is refused before any ball is touched, so a failed call leaves the panel as it was.
  if (parts.size() != kPositions) return false;
  const bool complement = itemName.find("0-0") != std::string_view::npos;
  for (size_t position = 0; position < kPositions; ++position) {
    const std::string_view part = parts[position];
    for (size_t slot = 0; slot < kSlots; ++slot) {
      const size_t ball = position * kSlots + slot;
      // Compares with the digit shown, which makes the result right in plain and in temperature
      // order. An empty part matches no digit.
      const bool inPart = part.find(balls_[ball].digit) != std::string_view::npos;
      // "*" needs no case of its own here: it contains no digit, so the reversal lights all ten as
      // well.
      if (complement) {
        setLit(ball, !inPart);
      } else if (part == "*") {
        setLit(ball, true);
      } else {
        setLit(ball, inPart);
      }
    }
  }
  return true;
}

long long BallPanel::betCount() const {
  // The product of the lit balls per position: 3, 2 and 10 lit give 60. One fully dark position
  // makes it 0.
  long long count = 1;
  for (size_t position = 0; position < kPositions; ++position) {
    long long lit = 0;
    for (size_t slot = 0; slot < kSlots; ++slot) lit += balls_[position * kSlots + slot].lit;
    count *= lit;
  }
  return count;
}

std::string BallPanel::betCountText() const { return "投注需" + std::to_string(betCount()) + "注"; }

PositionDigits BallPanel::litDigits() const {
  std::array<std::string, kPositions> digits;
  for (size_t ball = 0; ball < kBalls; ++ball) {
    if (balls_[ball].lit) digits[ball / kSlots] += balls_[ball].digit;
  }
  return {digits[0], digits[1], digits[2]};
}

std::string BallPanel::litText() const {
  std::string text;
  for (const Ball& ball : balls_) text += ball.lit ? '1' : '0';
  return text;
}

std::string BallPanel::digitText() const {
  std::string text;
  for (const Ball& ball : balls_) text += ball.digit;
  return text;
}

void BallPanel::restore(std::string_view hqxz, std::string_view hqsz, std::string_view c4) {
  // The caption names the order a press would bring, so the plain caption means that temperature
  // order is in force now.
  if (!c4.empty()) temperatureOrder_ = c4 == kPlainCaption;
  if (!hqxz.empty()) {
    for (size_t ball = 0; ball < kBalls; ++ball) {
      // A short value leaves the balls beyond it lit, as a missing "0" would.
      setLit(ball, !(ball < hqxz.size() && hqxz[ball] == '0'));
    }
  }
  if (!hqsz.empty()) {
    for (size_t position = 0; position < kPositions; ++position) {
      // The length test is needed because substr throws when its start lies beyond the end of the
      // text.
      const std::string_view row =
          position * kSlots < hqsz.size() ? hqsz.substr(position * kSlots, kSlots) : "";
      // Each row is judged alone, so one damaged row does not cost the other two their order.
      const bool usable = isPermutationOfDigits(row);
      for (size_t slot = 0; slot < kSlots; ++slot) {
        // Written directly, so restoring digits changes neither the lit state nor the colour.
        balls_[position * kSlots + slot].digit = usable ? row[slot] : static_cast<char>('0' + slot);
      }
    }
  }
}

}  // namespace tolvane
