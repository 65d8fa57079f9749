#include "files/settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "backtest/backtest_settings.h"
#include "files/program_folder.h"
#include "files/program_settings.h"
#include "files/text_file.h"
#include "net/signature_check.h"
#include "net/site_settings.h"
#include "stats/omission_count.h"
#include "support/temp_folder.h"

namespace tolvane {
namespace {

// A value each type takes, and one it does not (nothing for a type that
// takes every line).
struct TypeSamples {
  std::string good;
  std::optional<std::string> bad;
};

TypeSamples samplesOf(const SettingKey& key) {
  // The plan's fields of a fixed form take only those.
  const std::map<std::string_view, std::string_view> planChoices{
      {"form", "top"}, {"column", "omission"}, {"optimise", "1-2"}};
  if (const auto choice = planChoices.find(key.name);
      key.section == kBacktestPlanSection && choice != planChoices.end())
    return {std::string(choice->second), std::nullopt};
  switch (key.type) {
    case SettingType::Whole:
      return {std::to_string(key.high),
              key.high < INT64_MAX ? std::to_string(key.high + 1) : "99999999999999999999"};
    case SettingType::Text:
      return {"甲 b;c=d|e", std::nullopt};
    case SettingType::Position:
      return {"-30|400", "1|2|3"};
    case SettingType::Size:
      return {"16500|12000", "0|12000"};
    case SettingType::Placement:
      return {"2|1|2|3|4", "2"};
    case SettingType::Grouping:
      return {"3907512846-1283406975-6025718439", "3907512846-1283406975-602571843"};
    case SettingType::Site:
      return {"https://www.example.com", "www.example.com"};
    case SettingType::Source:
      return {"https://example.com/3d.txt", "example.com/3d.txt"};
  }
  return {};
}

// Text that a key's reader refuses, and whether it did; the keys whose text
// any line is are not here.
struct RefusedText {
  std::string bad;
  std::function<bool(Settings&)> refused;
};
RefusedText planFieldRefusal(std::string name, std::string bad) {
  return {bad, [field = name + "=" + bad](Settings& settings) {
            const Result<BacktestPlan> plan = loadBacktestPlan(settings);
            return !plan.ok() && plan.message().find(field) != std::string::npos;
          }};
}
const std::map<std::string_view, RefusedText>& refusedTexts() {
  static const std::map<std::string_view, RefusedText> texts{
      {"t3",
       {"99999999999999999999",
        [](Settings& settings) {
          return omissionCountRangeRefusal(savedOmissionCountText(settings)).refused;
        }}},
      {"gxkey",
       {"not a key",
        [](Settings& settings) {
          return !publisherKeyFromText(settings.stored(settings::kPublisherKey));
        }}},
      {"hc", {"multiple=2;form=sometimes", planFieldRefusal("form", "sometimes").refused}},
      {"form", planFieldRefusal("form", "sometimes")},
      {"optimise", planFieldRefusal("optimise", "3-1")},
      {"column", planFieldRefusal("column", "sum")},
  };
  return texts;
}

struct Folder {
  testing::TempFolder temp;
  ProgramFolder program{temp.path()};
  Folder() { EXPECT_TRUE(program.createDataFolders()); }
};

// The keys users' files hold keep their names, places and what a missing
// one reads as.
TEST(SettingKeys, NamesAndFallbacksOfTheStoredFilesStay) {
  const std::map<std::string_view, std::string_view> program{
      {"c4", "按温度排序"}, {"xm", "0"},   {"jh", ""},   {"cs", ""},   {"f3", ""},   {"zst", ""},
      {"c1", "0"},          {"c3", "0"},   {"ch4", "0"}, {"t3", "1"},  {"w", ""},    {"hqxz", ""},
      {"hqsz", ""},         {"kx", "18"},  {"随1", ""},  {"随10", ""}, {"kjwz", ""}, {"zswz", ""},
      {"rjwz", ""},         {"gxkey", ""}, {"hcck", ""},
  };
  std::set<std::string_view> seen;
  for (const SettingKey* key : allSettingKeys()) {
    if (key->file != SettingsFileId::Program || key->section != "s") continue;
    seen.insert(key->name);
    if (const auto known = program.find(key->name); known != program.end()) {
      EXPECT_EQ(key->fallback, known->second) << key->name;
    }
  }
  for (const auto& [name, fallback] : program) EXPECT_TRUE(seen.count(name)) << name;
  EXPECT_EQ(settings::kUserName.section, "system");
  EXPECT_EQ(settings::kUserName.name, "user");
  EXPECT_EQ(settings::kUserName.file, SettingsFileId::User);
}

TEST(SettingKeys, EachKeyHasOnePlace) {
  std::set<std::tuple<SettingsFileId, std::string_view, std::string_view>> places;
  for (const SettingKey* key : allSettingKeys()) {
    EXPECT_TRUE(places.insert({key->file, key->section, key->name}).second) << key->name;
    EXPECT_FALSE(key->meaning.empty()) << key->name;
    EXPECT_EQ(key->name.find_first_of("=[\r\n"), std::string_view::npos) << key->name;
  }
}

// Every key: the fallback when missing; a value its type does not take read
// as the fallback with the reason, or refused by its reader; a value it
// takes written and read back from the file.
TEST(SettingKeys, EveryKeyReadsItsFallbackRefusesBadValuesAndRoundTrips) {
  Folder folder;
  const Settings empty = Settings::read(folder.program);
  for (const SettingKey* key : allSettingKeys()) {
    SCOPED_TRACE(std::string(key->section) + "/" + std::string(key->name));
    const TypeSamples samples = samplesOf(*key);
    EXPECT_EQ(empty.value(*key).text, key->fallback);
    EXPECT_EQ(empty.value(*key).problem, "");

    Settings settings = Settings::read(folder.program);
    if (const auto text = refusedTexts().find(key->name);
        key->type == SettingType::Text && text != refusedTexts().end()) {
      ASSERT_EQ(key->bad, BadValue::Refused);
      ASSERT_TRUE(settings.set(*key, text->second.bad));
      EXPECT_TRUE(text->second.refused(settings));
    }
    if (samples.bad) {
      ASSERT_TRUE(settings.set(*key, *samples.bad));
      const Settings::Value bad = settings.value(*key);
      if (key->type == SettingType::Site) {
        EXPECT_FALSE(readSiteAddress(settings, *key).ok());
      } else if (key->type == SettingType::Source) {
        EXPECT_FALSE(readSourceAddress(settings, *key).ok());
      } else if (key->section == kBacktestPlanSection) {
        EXPECT_TRUE(planFieldRefusal(std::string(key->name), *samples.bad).refused(settings));
      } else {
        EXPECT_EQ(bad.text, key->fallback);
        EXPECT_NE(bad.problem.find(std::string(key->name)), std::string::npos) << bad.problem;
      }
    }

    ASSERT_TRUE(settings.set(*key, samples.good));
    const Settings reread = Settings::read(folder.program);
    EXPECT_EQ(reread.value(*key).text, samples.good);
    const std::filesystem::path file = key->file == SettingsFileId::Program
                                           ? folder.program.settingsFile()
                                           : folder.program.userFile();
    const std::string text = readWholeFile(file);
    const std::string header = "[" + std::string(key->section) + "]\r\n";
    const std::string line = "\r\n" + std::string(key->name) + "=" + samples.good + "\r\n";
    EXPECT_NE(text.find(header), std::string::npos) << text;
    EXPECT_NE(text.find(line, text.find(header)), std::string::npos) << text;
  }
}

// A line break in a value would end the line and start a key or a section
// of its own: it is left out.
TEST(Settings, ValuesStayOneLine) {
  Folder folder;
  Settings settings = Settings::read(folder.program);
  ASSERT_TRUE(settings.set(settings::kUserName, "张三\r\n[s]\nkx=1\r"));
  EXPECT_EQ(readWholeFile(folder.program.userFile()), "[system]\r\nuser=张三[s]kx=1\r\n");
  EXPECT_EQ(Settings::read(folder.program).stored(settings::kUserName), "张三[s]kx=1");
}

// Read once: the program's settings are what the start read, whatever the
// file holds later, until the program changes one and writes them all.
TEST(Settings, ReadOnceAndWrittenWholeAtEachChange) {
  Folder folder;
  ASSERT_TRUE(writeTextFileAtomically(folder.program.settingsFile(), "[s]\r\nkx=5\r\nt3=2\r\n"));
  std::map<std::filesystem::path, int> reads;
  const SettingsReader counting = [&](const std::filesystem::path& path) {
    ++reads[path];
    return readIniFile(path);
  };
  Settings settings = Settings::read(folder.program, counting);
  EXPECT_EQ(reads[folder.program.settingsFile()], 1);
  EXPECT_EQ(reads[folder.program.userFile()], 1);
  ASSERT_TRUE(writeTextFileAtomically(folder.program.settingsFile(), "[s]\r\nkx=9\r\n"));
  EXPECT_EQ(settings.stored(settings::kQuickSelect), "5");
  ASSERT_TRUE(settings.set(settings::kOmissionCount, "3"));
  EXPECT_EQ(readWholeFile(folder.program.settingsFile()), "[s]\r\nkx=5\r\nt3=3\r\n");
  EXPECT_EQ(reads.size(), 2u);
  EXPECT_EQ(reads[folder.program.settingsFile()], 1);
}

// A file that could not be read is never written over, and a failed write
// changes nothing.
TEST(Settings, UnreadableFileIsNotWrittenAndAFailedWriteChangesNothing) {
  Folder folder;
  Settings unreadable = Settings::read(folder.program, [&](const std::filesystem::path& path) {
    IniFileRead read;
    if (path == folder.program.settingsFile()) read.failure = "无法读取";
    return read;
  });
  EXPECT_FALSE(unreadable.readable(SettingsFileId::Program));
  EXPECT_TRUE(unreadable.readable(SettingsFileId::User));
  EXPECT_EQ(unreadable.set(settings::kQuickSelect, "3").message(), "无法读取");
  EXPECT_FALSE(std::filesystem::exists(folder.program.settingsFile()));

  Settings gone = Settings::read(ProgramFolder(folder.temp / "gone"));
  EXPECT_FALSE(gone.set(settings::kQuickSelect, "3"));
  EXPECT_EQ(gone.stored(settings::kQuickSelect), "");
}

}  // namespace
}  // namespace tolvane
