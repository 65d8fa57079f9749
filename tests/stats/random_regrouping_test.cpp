/*
 * Checks how the ten random groupings are made, stored and repaired. Most tests build a temporary
 * program folder, read a Settings object from it, let the code write through that object, and then
 * read the keys 随1 to 随10 back with readIniValue. The checks thus see what reached the disk, not
 * what the object holds in memory. Where the number of writes matters, a FileReplacements watcher
 * counts how often sz.ini is replaced.
 */
#include "stats/random_regrouping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "files/ini_store.h"
#include "files/program_folder.h"
#include "files/utf8_text.h"
#include "stats/catalogue.h"
#include "stats/regrouping_settings.h"
#include "support/file_fixtures.h"
#include "support/file_replacements.h"
#include "support/temp_folder.h"

namespace tolvane {
namespace {

// A sound value is three groups of ten digits joined by hyphens, 3 * 10 + 2 = 32 characters, with
// the groups at 0, 11 and 22. Sorting a group and comparing it with 0123456789 proves that each
// digit occurs exactly once. The length test comes first because the index and substr calls rely
// on it.
bool isGroupingValue(const std::string& value) {
  if (value.size() != 32 || value[10] != '-' || value[21] != '-') return false;
  for (int part = 0; part < 3; ++part) {
    std::string digits = value.substr(static_cast<size_t>(part) * 11, 10);
    std::sort(digits.begin(), digits.end());
    if (digits != "0123456789") return false;
  }
  return true;
}

// Members are initialised in the order they are declared: program needs the path of temp, and
// settings needs program, so the order must stay.
struct Folder {
  testing::TempFolder temp;
  ProgramFolder program{temp.path()};
  std::filesystem::path settings = program.settingsFile();
  Folder() { EXPECT_TRUE(program.createDataFolders()); }
};

TEST(RandomRegrouping, WritesTenPermutationTriples) {
  Folder folder;
  const auto& settings = folder.settings;
  Settings stored = Settings::read(folder.program);
  ASSERT_TRUE(writeRandomRegrouping(stored));
  std::vector<std::string> first;
  for (int r = 1; r <= 10; ++r) {
    const std::string value = readIniValue("s", "随" + std::to_string(r), settings);
    EXPECT_TRUE(isGroupingValue(value)) << value;
    first.push_back(value);
  }
  ASSERT_TRUE(writeRandomRegrouping(stored));
  // Two groupings are compared together, so that chance alone cannot in practice make old and new
  // equal.
  EXPECT_NE(readIniValue("s", "随1", settings) + readIniValue("s", "随2", settings),
            first[0] + first[1]);
}

// Every digit lands in every place about equally often: a biased pick (such
// as a modulo of a small random range) shows up here.
TEST(RandomRegrouping, PermutationsAreUniform) {
  std::mt19937_64 generator(12345);
  std::map<std::pair<int, char>, int> counts;
  const int rounds = 20000;
  for (int i = 0; i < rounds; ++i) {
    const std::string value = makeRandomGrouping(generator);
    for (int place = 0; place < 10; ++place) ++counts[{place, value[static_cast<size_t>(place)]}];
  }
  for (const auto& [key, count] : counts) {
    // Each digit is expected 20000 / 10 = 2000 times per place, give or take 200. A digit missing
    // from a place would have no entry, but the other nine would then average 2222 and break the
    // limit.
    EXPECT_NEAR(count, rounds / 10, rounds / 10 * 0.1) << key.first << key.second;
  }
}

TEST(RandomRegrouping, FailedWriteIsReported) {
  testing::TempFolder folder;
  // Reading from a folder that does not exist still yields a Settings object; it is the write that
  // has to report the failure.
  Settings nowhere = Settings::read(ProgramFolder(folder / "missing"));
  EXPECT_FALSE(writeRandomRegrouping(nowhere));
}

// All ten in one write: a crash in between would leave a mix of old and new
// groupings.
TEST(RandomRegrouping, WritesTheSettingsFileOnce) {
  Folder folder;
  const auto& settings = folder.settings;
  testing::writeBytes(settings, "[s]\r\nkx=5\r\n");
  Settings stored = Settings::read(folder.program);
  // The watcher starts after the file has been prepared, so that the preparing write is not
  // counted.
  testing::FileReplacements replacements(settings.parent_path(), "sz.ini");
  ASSERT_TRUE(replacements.watching());
  ASSERT_TRUE(writeRandomRegrouping(stored));
  EXPECT_EQ(replacements.count(), 1);
  EXPECT_EQ(readIniValue("s", "kx", settings), "5");
  for (int r = 1; r <= 10; ++r)
    EXPECT_TRUE(isGroupingValue(readIniValue("s", "随" + std::to_string(r), settings)));
}

TEST(RandomRegrouping, WritesThroughALinkedSettingsFile) {
  if (!testing::symbolicLinksAvailable()) GTEST_SKIP() << "no symbolic links can be made here";
  Folder folder;
  const auto elsewhere = folder.temp / "elsewhere";
  std::filesystem::create_directory(elsewhere);
  testing::writeBytes(elsewhere / "sz.ini", "[s]\r\nkx=5\r\n");
  // create_symlink fails when the path is taken, so the link has to be made before anything writes
  // the settings.
  std::filesystem::create_symlink(elsewhere / "sz.ini", folder.settings);
  Settings stored = Settings::read(folder.program);
  ASSERT_TRUE(writeRandomRegrouping(stored));
  // Replacing the link itself by a plain file would leave the target with its old content, so both
  // the link and the target are checked.
  EXPECT_TRUE(std::filesystem::is_symlink(folder.settings));
  EXPECT_TRUE(isGroupingValue(readIniValue("s", "随10", elsewhere / "sz.ini")));
}

// A damaged grouping (here one cut inside a character) is no grouping: its
// items get no digit sets instead of labels with pieces of characters, and
// the start makes a new one while keeping the sound ones.
TEST(RandomRegrouping, DamagedGroupingsAreNotUsedAndAreRepaired) {
  Folder folder;
  const auto& settings = folder.settings;
  const std::string sound = "3907512846-1283406975-6025718439";
  // The damaged first group has eight digits and two stray bytes, so the value still has 32 bytes
  // with its hyphens in place, and a test of the length alone would accept it. The literal is
  // split after \xE6 because a hex escape would swallow the digit that follows.
  testing::writeBytes(settings,
                      "[s]\r\n\xCB\xE6"
                      "1=01234567\xEF\xBF-0123456789-0123456789\r\n"
                      "\xCB\xE6"
                      "2=" +
                          sound + "\r\n");
  Settings stored = Settings::read(folder.program);
  const RandomGroupings groupings = readRandomGroupings(stored);
  EXPECT_EQ(groupings.values[0], "");
  EXPECT_EQ(groupings.values[1], sound);
  const CombinationItem* item = findItem("●随机1分组3码出2-2");
  ASSERT_NE(item, nullptr);
  for (const Pattern& pattern : *patternsOf(*item, groupings))
    EXPECT_TRUE(isValidUtf8(pattern.label)) << pattern.label;

  ASSERT_TRUE(repairRandomGroupings(stored));
  EXPECT_TRUE(isGroupingValue(readIniValue("s", "随1", settings)));
  EXPECT_EQ(readIniValue("s", "随2", settings), sound);
  // Keys that were absent from the file are filled in too, not just the damaged one.
  EXPECT_TRUE(isGroupingValue(readIniValue("s", "随10", settings)));
  testing::FileReplacements replacements(settings.parent_path(), "sz.ini");
  // With all ten groupings sound, a second repair must not touch the file.
  ASSERT_TRUE(repairRandomGroupings(stored));
  EXPECT_EQ(replacements.count(), 0);
}

}  // namespace
}  // namespace tolvane
