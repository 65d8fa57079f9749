/*
 * Turns computed rows into the bytes of the all-patterns file and compares their SHA-256 with
 * stored values. Rows come from computeStatisticsRows or computeItemRows, pass through
 * allPatternsFileText and utf8ToGbk, and are then hashed. One test takes the longer way instead:
 * it stores the groupings in a settings file, lets runStatistics write to disk and compares the
 * file with rows computed in memory. The histories come from fixed seeds, so a change in what the
 * draw generator yields for a seed breaks the checksums as well.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "files/gbk_text.h"
#include "files/text_file.h"
#include "stats/all_patterns_file.h"
#include "stats/item_view.h"
#include "stats/regrouping_settings.h"
#include "stats/statistics_run.h"
#include "support/draw_generator.h"
#include "support/temp_folder.h"

// The engine is tuned for speed again and again; these checksums pin the
// exact bytes of the all-patterns file and of item views on large histories,
// as the engine wrote them before any of that tuning. A change that alters a
// single byte of a row fails here even where the literal reference, which
// runs on smaller histories, would not look.
namespace tolvane {
namespace {

// Returns two lower-case hex characters per byte, 64 for SHA-256. The check is an EXPECT because
// ASSERT needs a function that returns void.
std::string sha256Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EXPECT_EQ(EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr), 1);
  std::string hex;
  // Room for two hex characters and the closing null that snprintf writes.
  char two[3];
  for (unsigned int i = 0; i < length; ++i) {
    // The leading zero must be kept: byte 10 gives 0a, not a.
    std::snprintf(two, sizeof two, "%02x", digest[i]);
    hex += two;
  }
  return hex;
}

// Fixed texts rather than generated ones, so the checksums do not hang on a
// random number library; the fourth grouping is missing on purpose.
RandomGroupings fixedGroupings() {
  RandomGroupings groupings;
  // Index r belongs to key 随(r + 1), so the empty text at index 3 is the fourth grouping. Changing
  // a digit here changes checksums below.
  groupings.values = {"3169470582-8240196375-5038271946", "7205983146-1384059627-9671302854",
                      "0918273645-5647382910-2468013579", "",
                      "9876543210-0123456789-5173920846", "4062718395-8391047256-1750389264",
                      "2859364701-6031847592-7409162835", "1357924680-9753108642-3692581470",
                      "6284017359-4917385026-0546893172", "8024691357-2716495038-4163052879"};
  return groupings;
}

// The history is built on the first call and then shared by the tests. As a static it lives to the
// end of the program, so the case tables may keep its address.
const DrawHistory& wideHistory() {
  static const DrawHistory history = testing::generateHistory(2026, 10000);
  return history;
}

// Few digits: many pairs, triples, ties and patterns that never hit.
const DrawHistory& narrowHistory() {
  // Five digits allow at most 125 different numbers, so over 3000 draws a number comes up 24 times
  // on average.
  static const DrawHistory history = [] {
    testing::DrawGeneratorOptions options;
    options.seed = 5;
    options.count = 3000;
    options.lowestDigit = 2;
    options.highestDigit = 6;
    return testing::generateHistory(options);
  }();
  return history;
}

// The rows hold UTF-8 and the file holds GBK, so the conversion is part of what the checksums pin.
// Item views have no file in these tests but go through the same text form, which lets both kinds
// share one helper.
std::string rowsText(const std::vector<StatsRowCells>& rows) {
  return utf8ToGbk(allPatternsFileText(rows));
}

TEST(StatisticsChecksum, AllPatternsFileOfEveryOmissionCount) {
  // T -3 and T 1000000 share a checksum on the wide history: 10000 draws can reach neither, so in
  // both cases all misses of a pattern are added up.
  const struct {
    const DrawHistory* history;
    int t;
    const char* sha256;
  } cases[] = {
      {&wideHistory(), 1, "f1777186570d7389e2075411769f5cdb0212e998cdfe214ea3b75a7a4a00ad0a"},
      {&wideHistory(), 10, "b56fe1483b636d3129b07fe9820a0da7070a65c1a3f401a8c35fa4072845e398"},
      {&wideHistory(), 64, "9469585b69e7850f72592f02f9270b56c6fc297a97c496b27309d9064c3de241"},
      {&wideHistory(), 65, "847be80d24c023642c5ea048a4a03cddd7c2e539f7ca0fcfe91b4d4e2e830574"},
      {&wideHistory(), 200, "fdf462aa241404dcd5477c316b942a062915b6c0941deacf14c404d11782f8e9"},
      {&wideHistory(), 500, "03a0c6cb12923be240f4eb8bc4a98b34eceae30819801dd681046435b9cfaac4"},
      {&wideHistory(), 2000, "d4fcfea7c4c0b328865d23b83bf0d51dc46a9d7726fd7815cee4d257dc788971"},
      {&wideHistory(), 1000000, "3c6d811df5d42c7d60da3a5bda3ef9ca54e0ca1258d21fc56834328c2f9153d9"},
      {&wideHistory(), -3, "3c6d811df5d42c7d60da3a5bda3ef9ca54e0ca1258d21fc56834328c2f9153d9"},
      {&narrowHistory(), 1, "df40c7510cdcab1fd4d6e5143b97c9914c33562940962ece41949543b954122a"},
      {&narrowHistory(), 7, "f6e62521eb085df05fea5ff4f90152a36cd8335b58c23870fefcfb80dbf7f356"},
      {&narrowHistory(), 100, "9b3d44a6f8cf9d094281959f4ef2a9fc665b28cb09c2a48832aa489fadc5371e"},
      {&narrowHistory(), 1000, "aab05dff0b38ed3926a8c28888f272d3af0399e9b63871be435bc32c9a412fd6"},
  };
  for (const auto& c : cases) {
    // A difference shows up only as another checksum, so the message adds the row count, which
    // tells whether rows were lost or gained.
    const auto rows = computeStatisticsRows(*c.history, c.t, fixedGroupings());
    EXPECT_EQ(sha256Hex(rowsText(rows)), c.sha256)
        << c.history->count() << " draws, T " << c.t << ", " << rows.size() << " rows";
  }
}

// The file as the run writes it to disk, through the settings' groupings.
TEST(StatisticsChecksum, WrittenAllPatternsFile) {
  testing::TempFolder temp;
  const ProgramFolder folder(temp.path());
  ASSERT_TRUE(folder.createDataFolders());
  const auto groupings = fixedGroupings();
  std::string settings = "[s]\r\n";
  // The empty grouping is left out of the file, so its key is absent and reading has to turn that
  // back into an empty text.
  for (size_t r = 0; r < groupings.values.size(); ++r)
    if (!groupings.values[r].empty())
      settings += "随" + std::to_string(r + 1) + "=" + groupings.values[r] + "\r\n";
  // The settings must be on disk before the loop, because each round reads them afresh.
  ASSERT_TRUE(writeTextFileAtomically(folder.settingsFile(), settings).ok());
  // Both rounds write to the same path, so the second one also shows that the earlier file is
  // fully replaced.
  for (const int t : {1, 200}) {
    const auto result =
        runStatistics(folder, wideHistory(), t, readRandomGroupings(Settings::read(folder)));
    ASSERT_TRUE(result.allPatternsWritten.ok());
    const auto bytes = readFileBytes(folder.allPatternsFile());
    ASSERT_TRUE(bytes);
    // The expected rows use the groupings held in memory, so equal bytes also prove that they came
    // through the settings file unchanged.
    EXPECT_EQ(*bytes, rowsText(computeStatisticsRows(wideHistory(), t, groupings))) << "T " << t;
  }
}

TEST(StatisticsChecksum, ItemViews) {
  // The item ●随机4分组3码出1-2 meets the missing fourth grouping, so its checksum pins the view of an
  // item without digit sets. T 100000 is more than the 10000 draws, so that view takes in the
  // whole history.
  const struct {
    const char* name;
    int t;
    const char* sha256;
  } cases[] = {
      {"●胆2拖4", 1, "0472d7f1c61d6d23c67c29d59928379c570e05eb1bb21024a77d586d33b5566e"},
      {"◎胆2拖4组六", 30, "1987d716f72e1cb6cdbc1236871872a38833aa6509b7211c5e8aa462837e485c"},
      {"●前比跳变", 1, "4c4b427387c590c1947cd6d8d3ce3ddc93c7ffbb1f97e4b683999d7b186cac18"},
      {"●前比奇偶", 100000, "ac1705f63378696fa4d23e78f51503cfbd76c482aa167226b4faa11d804a1179"},
      {"●和除20●●○", 3, "eaee8da3f031bfc7d57277110d60e33ca514a176171be4a3b4a3f742d4e8ad28"},
      {"●除5和●○●", 1, "966a5fce661258084ae3548daaeaa382d86917c88878b8160a27886cb0af3e49"},
      {"●位码1*4", 2, "fddd15e9321f123ba59510334043b38740acc478e450734077e5e43f8f226448"},
      {"●随机4分组3码出1-2", 1, "c283f135ff480c71b90607c959a79b3e28f89d828d49092a4a81d0fbccc6bc52"},
      {"●不定位3码出0-0", 12, "e718f80a5120a88b21fd1b91121286104ce23b4d07f5eae3c852e8a0151a928c"},
      {"◎纵向10组", -3, "b6533069e0aee9fddbaea14ffd0a9a190df84c9ab8177f3efc0dc76fb65d6be5"},
  };
  for (const auto& c : cases) {
    const auto item = recogniseItemName(c.name);
    // The item is dereferenced below, so a name that is not recognised has to end the test here.
    ASSERT_TRUE(item) << c.name;
    const auto rows = computeItemRows(wideHistory(), c.t, *item, fixedGroupings());
    EXPECT_EQ(sha256Hex(rowsText(rows)), c.sha256) << c.name << " T " << c.t;
  }
}

}  // namespace
}  // namespace tolvane
