#include "stats/omission_legend.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

namespace tolvane {
namespace {

// A run writes some millions of legend pieces, most of them one digit or
// empty, so the legend is written straight into a buffer sized once.
class LegendWriter {
 public:
  LegendWriter(std::int64_t hits, std::int64_t drawCount) {
    // A piece of length g >= 1 takes at most g digits, and never more than
    // the digits of drawCount.
    const std::int64_t misses = std::max<std::int64_t>(drawCount - hits, 0);
    const auto widest =
        static_cast<std::int64_t>(decimalText(std::max<std::int64_t>(drawCount, 1)).size());
    // One spare byte for the four-byte store of the last star.
    text_.resize(static_cast<size_t>(3 * hits + std::min(misses, (hits + 1) * widest) + 1));
    at_ = text_.data();
  }

  // A piece and the star after it. The star is stored as four bytes of
  // which the fourth is overwritten next: one store instead of three, and
  // no branch for the common empty or one-digit piece.
  void pieceAndStar(std::int64_t length) {
    if (length < 10) {
      *at_ = static_cast<char>('0' + length);
      at_ += length != 0;
    } else {
      at_ = std::to_chars(at_, end(), length).ptr;
    }
    static constexpr char kStar[4] = {static_cast<char>(0xE2), static_cast<char>(0x98),
                                      static_cast<char>(0x85), 0};
    std::memcpy(at_, kStar, 4);
    at_ += 3;
  }

  void lastPiece(std::int64_t length) {
    if (length > 0) at_ = std::to_chars(at_, end(), length).ptr;
  }

  std::string finish() {
    text_.resize(static_cast<size_t>(at_ - text_.data()));
    return std::move(text_);
  }

 private:
  char* end() { return text_.data() + text_.size(); }

  std::string text_;
  char* at_ = nullptr;
};

}  // namespace

void appendDecimal(std::string& text, std::int64_t value) {
  if (value >= 0 && value < 10) {
    text += static_cast<char>('0' + value);
    return;
  }
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  text.append(buffer, end);
}

std::string decimalText(std::int64_t value) {
  std::string text;
  appendDecimal(text, value);
  return text;
}

std::string omissionLegend(std::span<const std::int32_t> hitPositions, int drawCount) {
  LegendWriter writer(static_cast<std::int64_t>(hitPositions.size()), drawCount);
  std::int64_t previous = -1;
  for (const std::int32_t position : hitPositions) {
    writer.pieceAndStar(position - previous - 1);
    previous = position;
  }
  writer.lastPiece(drawCount - previous - 1);
  return writer.finish();
}

std::string omissionLegendOfBits(std::span<const std::uint64_t> hitBits, int drawCount) {
  std::int64_t hits = 0;
  for (const std::uint64_t word : hitBits) hits += std::popcount(word);
  LegendWriter writer(hits, drawCount);
  std::int64_t previous = -1;
  for (size_t w = 0; w < hitBits.size(); ++w) {
    for (std::uint64_t bits = hitBits[w]; bits != 0; bits &= bits - 1) {
      const auto position = static_cast<std::int64_t>(w * 64) + std::countr_zero(bits);
      writer.pieceAndStar(position - previous - 1);
      previous = position;
    }
  }
  writer.lastPiece(drawCount - previous - 1);
  return writer.finish();
}

}  // namespace tolvane
