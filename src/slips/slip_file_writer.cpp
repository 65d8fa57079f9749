/*
 * Builds the text of slip files in memory: header lines first, then the numbers in blocks, all
 * joined with CR LF. Both text functions size the layout with blocksFor; linePlaces then puts the
 * numbers on blank lines and layOut decides which lines are kept. The slip viewer searches these
 * texts for the amount label and the last "=", so the wording and the closing rule line must stay
 * in step with it.
 */
#include "slips/slip_file_writer.h"

#include <algorithm>

#include "files/text_file.h"

namespace tolvane {
namespace {

constexpr size_t kLinesPerBlock = 5;
constexpr size_t kColumnsPerBlock = 10;
constexpr size_t kNumbersPerBlock = kLinesPerBlock * kColumnsPerBlock;

// Each number takes three characters and a space, with one more space from column 5 on. Column 4
// covers 16 to 18, column 5 starts at 21, and column 9 ends at 39, the last place of a
// 40-character line.
size_t columnOffset(size_t column) { return 4 * column + (column >= 5 ? 1 : 0); }

struct LinePlace {
  std::string text;
  bool holdsNumber = false;
};

std::vector<LinePlace> linePlaces(const std::vector<std::string>& numbers, size_t blocks,
                                  size_t lineWidth) {
  std::vector<LinePlace> places(blocks * kLinesPerBlock, LinePlace{std::string(lineWidth, ' ')});
  for (size_t i = 0; i < numbers.size() && i < blocks * kNumbersPerBlock; ++i) {
    const size_t block = i / kNumbersPerBlock;
    const size_t inBlock = i % kNumbersPerBlock;
    LinePlace& place = places[block * kLinesPerBlock + inBlock % kLinesPerBlock];
    // The line keeps its width only when the number has three characters.
    place.text.replace(columnOffset(inBlock / kLinesPerBlock), 3, numbers[i].substr(0, 3));
    place.holdsNumber = true;
  }
  return places;
}

std::vector<std::string> layOut(const std::vector<LinePlace>& places, bool writeEmptyPlaces) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < places.size(); ++i) {
    if (places[i].holdsNumber || writeEmptyPlaces) lines.push_back(places[i].text);
    // This depends on the place and not on what was kept, so a block without numbers still gives
    // its empty line.
    if ((i + 1) % kLinesPerBlock == 0) lines.emplace_back();
  }
  return lines;
}

std::string kindText(bool straight) { return straight ? "直选" : "组选"; }

}  // namespace

// Adding 49 before dividing rounds up: 50 gives 1, 51 gives 2 and 0 gives 0.
size_t blocksFor(size_t count) { return (count + kNumbersPerBlock - 1) / kNumbersPerBlock; }

std::vector<std::string> numberBlockLines(const std::vector<std::string>& numbers, size_t blocks) {
  return layOut(linePlaces(numbers, blocks, 40), false);
}

std::vector<std::string> optimisedNumberBlockLines(const std::vector<std::string>& numbers) {
  return layOut(linePlaces(numbers, blocksFor(numbers.size()), 41), true);
}

std::string amountText(long long count) {
  return std::to_string(count) + "注×2元/注=" + std::to_string(2 * count) + "元";
}

std::string slipFileText(const SlipFileContent& content, const SlipAuthor& author) {
  std::vector<std::string> lines = {
      "中国福利彩票3D投注单",
      std::string(kSlipRule),
      "投注彩种：中国福利彩票3D",
      "投注期号：第" + content.issue + "期",
      "投注项目：" + content.itemText,
      "投注方式：" + kindText(content.straight),
      "投注金额：" + amountText(content.count),
      "投单制作：" + author.userName,
      "技术支持：中国福利彩票3DTolvane",
      "制单时间：" + author.dateText,
      std::string(kSlipRule),
  };
  // The layout is sized from the stated count, but never beyond the 1000
  // straight numbers: a count from a hand-edited file must not make millions
  // of empty blocks.
  constexpr long long kLargestLaidOut = 1000;
  // A negative count becomes 0 before the cast, which would otherwise turn it into a huge size.
  const size_t counted =
      content.count > 0 ? static_cast<size_t>(std::min(content.count, kLargestLaidOut)) : 0;
  // The larger figure wins, so numbers beyond the stated count still get a place. A count of 120
  // with 60 numbers gives three blocks, the third only an empty line.
  const auto section =
      numberBlockLines(content.numbers, blocksFor(std::max(counted, content.numbers.size())));
  lines.insert(lines.end(), section.begin(), section.end());
  return joinLinesCrLf(lines);
}

std::string convertedSlipFileText(const ConvertedSlipContent& content, const SlipAuthor& author) {
  const auto count = static_cast<long long>(content.numbers.size());
  std::vector<std::string> lines = {
      std::string(kSlipRule),
      "投注彩种：中国福利彩票3D",
      "投注期号：第" + content.issue + "期",
      "投注项目：" + content.itemText,
      "投注方式：" + kindText(content.straight),
      "投注金额：" + amountText(count),
      "投单制作：" + author.userName,
      "技术支持：中国福利彩票3DTolvane",
      "制单时间：" + author.dateText,
      std::string(kSlipRule),
  };
  const auto section = numberBlockLines(content.numbers, blocksFor(content.numbers.size()));
  lines.insert(lines.end(), section.begin(), section.end());
  return joinLinesCrLf(lines);
}

}  // namespace tolvane
