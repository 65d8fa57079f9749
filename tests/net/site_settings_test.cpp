#include "net/site_settings.h"

#include <gtest/gtest.h>

#include "files/ini_store.h"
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
  const std::vector<std::pair<std::string, std::string>> cases{
      {std::string(kOfficialResultsSetting.builtInAddress),
       std::string(kOfficialResultsSetting.builtInAddress)},
      {std::string(kResultsArchiveSetting.builtInAddress),
       std::string(kResultsArchiveSetting.builtInAddress)},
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
  using Address = std::optional<std::string>;
  EXPECT_EQ(readSourceAddress(program, kOfficialResultsSetting).valueOr(Address()),
            Address(std::string(kOfficialResultsSetting.builtInAddress)));
  EXPECT_FALSE(everyResultsSourceIsOff(program));
  writeIniValue("s", "gfjk", "", program.settingsFile());
  writeIniValue("s", "lswj", " ", program.settingsFile());
  EXPECT_EQ(readSourceAddress(program, kOfficialResultsSetting).valueOr(Address("?")), Address());
  EXPECT_EQ(readSourceAddress(program, kResultsArchiveSetting).valueOr(Address("?")), Address());
  EXPECT_TRUE(everyResultsSourceIsOff(program));
  writeIniValue("s", "kjwz", "https://kj.example.com", program.settingsFile());
  EXPECT_FALSE(everyResultsSourceIsOff(program));
  writeIniValue("s", "lswj", "http://127.0.0.1:9/3d.txt", program.settingsFile());
  EXPECT_EQ(readSourceAddress(program, kResultsArchiveSetting).valueOr(Address()),
            Address("http://127.0.0.1:9/3d.txt"));
  writeIniValue("s", "lswj", "3d.txt", program.settingsFile());
  const auto bad = readSourceAddress(program, kResultsArchiveSetting);
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.message().find("lswj = 3d.txt 不是有效的地址"), std::string::npos);
  EXPECT_EQ(missingSettingText("gfjk"),
            "请先在 data\\3d\\sz.ini 的 [s] 节设置 gfjk（官方开奖公告接口地址）。");
}

TEST(SiteSettings, AnEmptyOrBadSettingNamesItsKey) {
  testing::TempFolder folder;
  const ProgramFolder program(folder.path());
  ASSERT_TRUE(program.createDataFolders());
  EXPECT_FALSE(siteAddressIsSet(program, kChartSiteKey));
  Result<std::string> chart = readSiteAddress(program, kChartSiteKey);
  ASSERT_FALSE(chart.ok());
  EXPECT_EQ(chart.message(), missingSettingText(kChartSiteKey));
  EXPECT_EQ(chart.outcome().cue, SoundCue::Error);
  writeIniValue("s", "zswz", "chart.example.com", program.settingsFile());
  EXPECT_TRUE(siteAddressIsSet(program, kChartSiteKey));
  chart = readSiteAddress(program, kChartSiteKey);
  ASSERT_FALSE(chart.ok());
  EXPECT_NE(chart.message().find("zswz = chart.example.com 不是有效的网站地址"), std::string::npos);
  writeIniValue("s", "zswz", "https://chart.example.com/", program.settingsFile());
  chart = readSiteAddress(program, kChartSiteKey);
  ASSERT_TRUE(chart.ok()) << chart.message();
  EXPECT_EQ(chartPageOfSite(*chart), "https://chart.example.com/plot/3d-hmfb.html");
}

TEST(SiteSettings, ATypedAddressIsRefusedWithItsTextOrStored) {
  testing::TempFolder folder;
  const ProgramFolder program(folder.path());
  ASSERT_TRUE(program.createDataFolders());
  const SiteAddressQuestion question = siteAddressQuestion(kResultsSiteKey);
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
  EXPECT_FALSE(storeSiteAddress(program, kResultsSiteKey, *good).refused);
  EXPECT_EQ(readSiteAddress(program, kResultsSiteKey).valueOr(""), "https://results.example.com");

  // A settings file that cannot be written is said, with the reason.
  const ProgramFolder missing(folder / "no" / "such" / "folder");
  const Outcome refused = storeSiteAddress(missing, kResultsSiteKey, *good);
  EXPECT_TRUE(refused.refused);
  EXPECT_EQ(refused.message.rfind("网站地址未能保存：", 0), 0u) << refused.message;
}

}  // namespace
}  // namespace tolvane
