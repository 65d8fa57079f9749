// The all-patterns file: the rows of a run as text, in GBK with CR LF.
#include <algorithm>
#include <bit>
#include <cstring>

#include "files/gbk_text.h"
#include "files/text_file.h"
#include "stats/all_patterns_file.h"

namespace tolvane {

std::string allPatternsFileText(const std::vector<StatsRowCells>& rows) {
  size_t size = 0;
  for (const auto& row : rows)
    for (const auto& cell : row) size += cell.size() + 1;
  std::string text;
  text.reserve(size + rows.size());
  for (const auto& row : rows) {
    for (size_t c = 0; c < row.size(); ++c) {
      if (c > 0) text += '|';
      text += row[c];
    }
    text += kCrLf;
  }
  return text;
}

// A legend is digits and stars only, and most of the file's bytes: it is
// translated eight bytes at a time, the digits before the next star copied
// with one store and the star written as its two GBK bytes. Anything else in
// it goes through the general encoder.
void appendLegendAsGbk(std::string& out, const std::string& legend) {
  static constexpr std::string_view kStar = "★";
  static const std::string starGbk = utf8ToGbk(kStar);
  if (starGbk.size() != 2 || std::endian::native != std::endian::little) {
    appendUtf8AsGbk(out, legend);
    return;
  }
  constexpr size_t kWord = sizeof(std::uint64_t);
  // The star's three bytes as the low bytes of a little-endian word.
  constexpr std::uint32_t kStarBytes = 0x8598E2u;
  const size_t start = out.size();
  // Room for a whole word stored past the last byte.
  out.resize(start + legend.size() + kWord);
  char* to = out.data() + start;
  const char* from = legend.data();
  const char* const end = from + legend.size();
  auto fail = [&] {
    out.resize(start);
    appendUtf8AsGbk(out, legend);
  };
  // Whole words while there are: the digits up to the first byte with its
  // high bit set (little endian: the lowest set bit is the first such byte)
  // are stored with the word, then the star is checked and written.
  while (end - from >= static_cast<std::ptrdiff_t>(kWord)) {
    std::uint64_t word = 0;
    std::memcpy(&word, from, kWord);
    std::memcpy(to, &word, kWord);
    const std::uint64_t high = word & 0x8080808080808080u;
    if (high == 0) {
      to += kWord;
      from += kWord;
      continue;
    }
    const auto ascii = static_cast<size_t>(std::countr_zero(high)) / 8;
    to += ascii;
    from += ascii;
    if (end - from < 3) return fail();
    std::uint32_t next = 0;
    std::memcpy(&next, from, 3);
    if (next != kStarBytes) return fail();
    std::memcpy(to, starGbk.data(), 2);
    to += 2;
    from += 3;
  }
  // The last few bytes one at a time.
  while (from != end) {
    if (static_cast<unsigned char>(*from) < 0x80) {
      *to++ = *from++;
    } else if (end - from >= 3 && std::string_view(from, 3) == kStar) {
      std::memcpy(to, starGbk.data(), 2);
      to += 2;
      from += 3;
    } else {
      return fail();
    }
  }
  out.resize(static_cast<size_t>(to - out.data()));
}

namespace {

void appendRowAsGbk(std::string& bytes, const StatsRowCells& row) {
  for (size_t c = 0; c < row.size(); ++c) {
    if (c > 0) bytes += '|';
    if (c == 7) {
      appendLegendAsGbk(bytes, row[c]);
    } else {
      appendUtf8AsGbk(bytes, row[c]);
    }
  }
  bytes += kCrLf;
}

}  // namespace

WriteResult writeAllPatternsFile(const std::filesystem::path& file,
                                 const std::vector<StatsRowCells>& rows) {
  // Encoded and written a megabyte at a time: the whole file is some ten
  // megabytes that a run would otherwise hold in memory once more.
  constexpr size_t kPart = size_t{1} << 20;
  AtomicFileWrite write(file);
  std::string part;
  part.reserve(kPart + (kPart >> 2));
  for (const auto& row : rows) {
    appendRowAsGbk(part, row);
    if (part.size() >= kPart) {
      if (!write.append(part)) return write.result();
      part.clear();
    }
  }
  // Every run makes this file again from the history, so the write does not
  // wait for the disk (a tenth of a second and more on some): the rename
  // still shows readers the old file or the whole new one, and after a power
  // cut at the worst an old or empty file that the next run replaces.
  write.write(part, false);
  return write.commit();
}

}  // namespace tolvane
