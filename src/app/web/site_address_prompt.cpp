#include "app/web/site_address_prompt.h"

#include "app/dialogs.h"
#include "files/ini_store.h"
#include "net/site_settings.h"

namespace tolvane {
namespace {

std::string purposeOf(std::string_view key) {
  if (key == kResultsSiteKey) return "开奖结果网站（更新开奖数据、兑奖后查看开奖结果）";
  if (key == kChartSiteKey) return "走势图网站（查看号码分布图）";
  return "软件网站（访问网站、在线升级）";
}

}  // namespace

std::optional<std::string> siteAddressOrAsk(Dialogs& dialogs, const ProgramFolder& folder,
                                            std::string_view key) {
  const std::string stored = readIniValue(kSettingsSection, key, folder.settingsFile());
  if (stored.find_first_not_of(" \t\r") != std::string::npos) {
    const SiteAddress site = readSiteAddress(folder, key);
    if (!site.address.empty()) return site.address;
    dialogs.information(site.refusal);
    return std::nullopt;
  }
  const std::string prompt = "尚未设置" + purposeOf(key) +
                             "的地址。请输入网站地址（http:// 或 https:// 加主机名，"
                             "不带路径），例如 https://www.example.com";
  for (;;) {
    const std::optional<std::string> answer = dialogs.input(prompt, "请输入网站地址", "https://");
    if (!answer) return std::nullopt;
    std::string address = normaliseSiteAddress(*answer);
    if (address.empty()) {
      dialogs.information("“" + *answer +
                          "”不是有效的网站地址，应为 http:// 或 https:// 加主机名，例如 "
                          "https://www.example.com。");
      continue;
    }
    const WriteResult written =
        writeIniValue(kSettingsSection, key, address, folder.settingsFile());
    if (!written) {
      dialogs.information("网站地址未能保存：" + written.message());
      return std::nullopt;
    }
    return address;
  }
}

}  // namespace tolvane
