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

TEST(SiteSettings, AnEmptyOrBadSettingNamesItsKey) {
  testing::TempFolder folder;
  const ProgramFolder program(folder.path());
  ASSERT_TRUE(program.createDataFolders());
  SiteAddress chart = chartPageAddress(program);
  EXPECT_TRUE(chart.address.empty());
  EXPECT_NE(chart.refusal.find("zswz"), std::string::npos);
  writeIniValue("s", "zswz", "chart.example.com", program.settingsFile());
  chart = chartPageAddress(program);
  EXPECT_TRUE(chart.address.empty());
  EXPECT_NE(chart.refusal.find("zswz"), std::string::npos);
  writeIniValue("s", "zswz", "https://chart.example.com/", program.settingsFile());
  chart = chartPageAddress(program);
  EXPECT_EQ(chart.address, "https://chart.example.com/plot/3d-hmfb.html");
  EXPECT_TRUE(chart.refusal.empty());
}

}  // namespace
}  // namespace tolvane
