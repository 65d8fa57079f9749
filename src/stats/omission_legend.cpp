#include "stats/omission_legend.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <memory>

#include "files/number_text.h"

namespace tolvane {
namespace {

constexpr char kStar[3] = {static_cast<char>(0xE2), static_cast<char>(0x98),
                           static_cast<char>(0x85)};

// A short piece and the star after it, ready for one eight-byte store.
struct ShortPiece {
  char bytes[8] = {};
  size_t size = 0;
};
constexpr size_t kShortPieces = 100;

// "★", "1★" .. "99★".
constexpr std::array<ShortPiece, kShortPieces> makeShortPieces() {
  std::array<ShortPiece, kShortPieces> all{};
  for (size_t length = 0; length < all.size(); ++length) {
    ShortPiece& piece = all[length];
    if (length >= 10) piece.bytes[piece.size++] = static_cast<char>('0' + length / 10);
    if (length >= 1) piece.bytes[piece.size++] = static_cast<char>('0' + length % 10);
    for (const char c : kStar) piece.bytes[piece.size++] = c;
  }
  return all;
}
constexpr std::array<ShortPiece, kShortPieces> kShortPieceTable = makeShortPieces();

// What eight draws (one byte of a hit bitset with at least one hit) add to
// a legend: the misses before their first hit, the pieces after it ready to
// copy ("2★" for bits 0 and 3), and the misses after their last hit. Dense
// legends, which make up most of a run's output, then take one lookup and
// one fixed-size copy per eight draws instead of one store per hit.
struct alignas(16) BytePieces {
  char interior[32] = {};
  std::uint8_t size = 0;
  std::uint8_t before = 0;
  std::uint8_t after = 0;
};
static_assert(sizeof(BytePieces) == 48, "an entry is found by a shift and an add");

constexpr std::array<BytePieces, 256> makeBytePieces() {
  std::array<BytePieces, 256> all{};
  for (unsigned value = 1; value < 256; ++value) {
    BytePieces& entry = all[value];
    int previous = -1;
    for (int bit = 0; bit < 8; ++bit) {
      if ((value >> bit & 1u) == 0) continue;
      if (previous < 0) {
        entry.before = static_cast<std::uint8_t>(bit);
      } else {
        const int gap = bit - previous - 1;
        if (gap > 0) entry.interior[entry.size++] = static_cast<char>('0' + gap);
        for (const char c : kStar) entry.interior[entry.size++] = c;
      }
      previous = bit;
    }
    entry.after = static_cast<std::uint8_t>(7 - previous);
  }
  return all;
}
constexpr std::array<BytePieces, 256> kBytePieceTable = makeBytePieces();

// A run writes some millions of legend pieces, most of them empty or of one
// or two digits. They go into a scratch buffer kept by the thread (sized for
// the worst case, never cleared), a short piece and its star as one
// eight-byte store; the legend is then copied out at its exact size. The
// write position is a local of the caller's loop, passed in and returned:
// as a member, every store of a character (which may alias anything) made
// the compiler load it again.
class LegendScratch {
 public:
  LegendScratch(std::int64_t hits, std::int64_t drawCount) {
    // A piece of length g >= 1 takes at most g digits, and never more than
    // the digits of drawCount.
    const std::int64_t misses = std::max<std::int64_t>(drawCount - hits, 0);
    const auto widest =
        static_cast<std::int64_t>(wholeNumberText(std::max<std::int64_t>(drawCount, 1)).size());
    // Spare bytes for the fixed-size stores at the end.
    const auto size =
        static_cast<size_t>(3 * hits + std::min(misses, (hits + 1) * widest) + kSpare);
    thread_local std::unique_ptr<char[]> scratch;
    thread_local size_t scratchSize = 0;
    if (scratchSize < size) {
      scratchSize = std::max(size, scratchSize * 2);
      scratch.reset(new char[scratchSize]);
    }
    begin_ = scratch.get();
    end_ = begin_ + size;
  }

  char* begin() const { return begin_; }
  char* end() const { return end_; }
  std::string finish(const char* at) const {
    return std::string(static_cast<const char*>(begin_), at);
  }

 private:
  static constexpr size_t kSpare = sizeof(BytePieces::interior);
  char* begin_ = nullptr;
  char* end_ = nullptr;
};

char* pieceAndStar(char* at, char* end, std::int64_t length) {
  if (length < static_cast<std::int64_t>(kShortPieces)) {
    const ShortPiece& piece = kShortPieceTable[static_cast<size_t>(length)];
    std::memcpy(at, piece.bytes, 8);
    return at + piece.size;
  }
  at = std::to_chars(at, end, length).ptr;
  std::memcpy(at, kStar, 3);
  return at + 3;
}

// The pieces of a byte after its first hit.
char* interior(char* at, const BytePieces& pieces) {
  std::memcpy(at, pieces.interior, sizeof pieces.interior);
  return at + pieces.size;
}

char* lastPiece(char* at, char* end, std::int64_t length) {
  return length > 0 ? std::to_chars(at, end, length).ptr : at;
}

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

std::string omissionLegend(std::span<const std::int32_t> hitPositions, int drawCount) {
  const LegendScratch scratch(static_cast<std::int64_t>(hitPositions.size()), drawCount);
  char* at = scratch.begin();
  char* const end = scratch.end();
  std::int64_t previous = -1;
  for (const std::int32_t position : hitPositions) {
    at = pieceAndStar(at, end, position - previous - 1);
    previous = position;
  }
  at = lastPiece(at, end, drawCount - previous - 1);
  return scratch.finish(at);
}

// From this many hits in 64 draws on, a word goes a byte at a time.
constexpr int kDenseWord = 12;

std::string omissionLegendOfBits(std::span<const std::uint64_t> hitBits, int drawCount) {
  std::int64_t hits = 0;
  for (const std::uint64_t word : hitBits) hits += std::popcount(word);
  const LegendScratch scratch(hits, drawCount);
  char* at = scratch.begin();
  char* const end = scratch.end();
  std::int64_t misses = 0;  // since the latest hit written
  for (const std::uint64_t word : hitBits) {
    if (word == 0) {
      misses += 64;
      continue;
    }
    // A word with few hits is quicker hit by hit.
    if (std::popcount(word) < kDenseWord) {
      int previous = -1;  // within the word
      for (std::uint64_t bits = word; bits != 0; bits &= bits - 1) {
        const int bit = std::countr_zero(bits);
        at = pieceAndStar(at, end, misses + bit - previous - 1);
        misses = 0;
        previous = bit;
      }
      misses = 63 - previous;
      continue;
    }
    for (int shift = 0; shift < 64; shift += 8) {
      const auto value = static_cast<unsigned>(word >> shift) & 0xFFu;
      if (value == 0) {
        misses += 8;
        continue;
      }
      const BytePieces& pieces = kBytePieceTable[value];
      at = pieceAndStar(at, end, misses + pieces.before);
      at = interior(at, pieces);
      misses = pieces.after;
    }
  }
  // The bits past the last draw are never hits.
  misses += static_cast<std::int64_t>(drawCount) - static_cast<std::int64_t>(hitBits.size()) * 64;
  at = lastPiece(at, end, misses);
  return scratch.finish(at);
}

}  // namespace tolvane
