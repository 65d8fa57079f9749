/*
 * Checks how addresses are cleaned up, judged, read from the settings and stored. Site addresses
 * consist of scheme and host, while source addresses may add a path; each kind has its own
 * normaliser, and both answer with an empty string for text they refuse. The reading functions
 * give either the address or a message naming the setting's key. Tests that read settings work in
 * a temporary program folder whose data folders are created first.
 */
#include "net/site_settings.h"

#include <gtest/gtest.h>

#include "files/program_folder.h"
#include "support/temp_folder.h"

namespace tolvane {
namespace {

TEST(SiteSettings, BaseAddressesAreHttpOrHttpsWithAHostOnly) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"https://www.example.com", "https://www.example.com"},
      {" http://127.0.0.1:8080/ ", "http://127.0.0.1:8080"},
      {"https://example.com//", "https://example.com"},
      {"ftp://example.com", ""},
      {"example.com", ""},
      {"https://", ""},
      {"https://example.com/path", ""},
      {"https://user@example.com", ""},
      {"https://example.com?q=1", ""},
      {"", ""},
  };
  for (const auto& [text, address] : cases) EXPECT_EQ(normaliseSiteAddress(text), address) << text;
}

TEST(SiteSettings, SourceAddressesCarryAPathButNoQuery) {
  // The built-in addresses are in the list as well, which catches a default that the normaliser
  // would refuse or alter. An escaped blank, "%20", stays as it is, while a plain blank inside the
  // address is refused.
  const std::vector<std::pair<std::string, std::string>> cases{
      {std::string(settings::kOfficialResults.fallback),
       std::string(settings::kOfficialResults.fallback)},
      {std::string(settings::kResultsArchive.fallback),
       std::string(settings::kResultsArchive.fallback)},
      {" http://127.0.0.1:8080/a/b_c~d%20e.txt ", "http://127.0.0.1:8080/a/b_c~d%20e.txt"},
      {"https://example.com", "https://example.com"},
      {"https://example.com/find?name=3d", ""},
      {"https://example.com/find#top", ""},
      {"https://example.com/a b", ""},
      {"https:///path", ""},
      {"https://user@example.com/path", ""},
      {"ftp://example.com/3d.txt", ""},
      {"example.com/3d.txt", ""},
  };
  for (const auto& [text, address] : cases)
    EXPECT_EQ(normaliseSourceAddress(text), address) << text;
}

TEST(SiteSettings, ASourceIsBuiltInWhileItsKeyIsMissingAndOffWhenEmpty) {
  testing::TempFolder folder;
  const ProgramFolder program(folder.path());
  ASSERT_TRUE(program.createDataFolders());
  Settings stored = Settings::read(program);
  using Address = std::optional<std::string>;
  EXPECT_EQ(readSourceAddress(stored, settings::kOfficialResults).valueOr(Address()),
            Address(std::string(settings::kOfficialResults.fallback)));
  EXPECT_FALSE(everyResultsSourceIsOff(stored));
  stored.set(settings::kOfficialResults, "");
  stored.set(settings::kResultsArchive, " ");
  // A source that is off is a successful read without an address. The substitute "?" differs from
  // that, so a failed read cannot pass for off.
  EXPECT_EQ(readSourceAddress(stored, settings::kOfficialResults).valueOr(Address("?")), Address());
  EXPECT_EQ(readSourceAddress(stored, settings::kResultsArchive).valueOr(Address("?")), Address());
  EXPECT_TRUE(everyResultsSourceIsOff(stored));
  // One site address is enough to end the off state, though both sources above are still blank.
  stored.set(settings::kResultsSite, "https://kj.example.com");
  EXPECT_FALSE(everyResultsSourceIsOff(stored));
  stored.set(settings::kResultsArchive, "http://127.0.0.1:9/3d.txt");
  EXPECT_EQ(readSourceAddress(stored, settings::kResultsArchive).valueOr(Address()),
            Address("http://127.0.0.1:9/3d.txt"));
  // Without a scheme this is an error, not a source that is off, so the read must fail.
  stored.set(settings::kResultsArchive, "3d.txt");
  const auto bad = readSourceAddress(stored, settings::kResultsArchive);
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.message().find("lswj = 3d.txt 不是有效的地址"), std::string::npos);
  EXPECT_EQ(missingSettingText(settings::kOfficialResults),
            "请先在 data\\3d\\sz.ini 的 [s] 节设置 gfjk（官方开奖公告接口地址）。");
}

TEST(SiteSettings, AnEmptyOrBadSettingNamesItsKey) {
  testing::TempFolder folder;
  const ProgramFolder program(folder.path());
  ASSERT_TRUE(program.createDataFolders());
  Settings stored = Settings::read(program);
  EXPECT_FALSE(siteAddressIsSet(stored, settings::kChartSite));
  Result<std::string> chart = readSiteAddress(stored, settings::kChartSite);
  ASSERT_FALSE(chart.ok());
  EXPECT_EQ(chart.message(), missingSettingText(settings::kChartSite));
  EXPECT_EQ(chart.outcome().cue, SoundCue::Error);
  stored.set(settings::kChartSite, "chart.example.com");
  // Being set says nothing about being valid: "chart.example.com" counts as set, yet the read
  // below fails because it has no scheme.
  EXPECT_TRUE(siteAddressIsSet(stored, settings::kChartSite));
  chart = readSiteAddress(stored, settings::kChartSite);
  ASSERT_FALSE(chart.ok());
  EXPECT_NE(chart.message().find("zswz = chart.example.com 不是有效的网站地址"), std::string::npos);
  stored.set(settings::kChartSite, "https://chart.example.com/");
  chart = readSiteAddress(stored, settings::kChartSite);
  ASSERT_TRUE(chart.ok()) << chart.message();
  // The read has dropped the trailing slash, so the page address does not get a double one.
  EXPECT_EQ(chartPageOfSite(*chart), "https://chart.example.com/plot/3d-hmfb.html");
}

TEST(SiteSettings, ATypedAddressIsRefusedWithItsTextOrStored) {
  testing::TempFolder folder;
  const ProgramFolder program(folder.path());
  ASSERT_TRUE(program.createDataFolders());
  const SiteAddressQuestion question = siteAddressQuestion(settings::kResultsSite);
  EXPECT_NE(question.prompt.find("开奖结果网站"), std::string::npos);
  EXPECT_EQ(question.defaultAnswer, "https://");

  const Result<std::string> bad = typedSiteAddress("example.com/path");
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.message(),
            "“example.com/path”不是有效的网站地址，应为 http:// 或 https:// 加主机名，例如 "
            "https://www.example.com。");
  const Result<std::string> good = typedSiteAddress(" https://results.example.com/ ");
  ASSERT_TRUE(good.ok());
  EXPECT_EQ(*good, "https://results.example.com");
  Settings stored = Settings::read(program);
  EXPECT_FALSE(storeSiteAddress(stored, settings::kResultsSite, *good).refused);
  // Reads the file again instead of asking stored, which shows that the address reached the disk.
  EXPECT_EQ(readSiteAddress(Settings::read(program), settings::kResultsSite).valueOr(""),
            "https://results.example.com");

  // A settings file that cannot be written is said, with the reason.
  const ProgramFolder missing(folder / "no" / "such" / "folder");
  // Reading from a folder that does not exist still gives usable Settings; the trouble surfaces
  // only on storing.
  Settings nowhere = Settings::read(missing);
  const Outcome refused = storeSiteAddress(nowhere, settings::kResultsSite, *good);
  EXPECT_TRUE(refused.refused);
  // rfind from position 0 can match only at the very start, so this tests for a prefix, after
  // which the reason follows.
  EXPECT_EQ(refused.message.rfind("网站地址未能保存：", 0), 0u) << refused.message;
}

}  // namespace
}  // namespace tolvane
