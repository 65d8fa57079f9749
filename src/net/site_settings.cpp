#include "net/site_settings.h"

#include "files/ini_store.h"

namespace tolvane {
namespace {

std::string_view settingMeaning(std::string_view key) {
  if (key == kResultsSiteKey) return "开奖网站地址";
  if (key == kChartSiteKey) return "走势图网站地址";
  if (key == kProductSiteKey) return "软件网站地址";
  if (key == kPublisherKeyKey) return "发布者公钥";
  return "设置";
}

std::string_view sitePurpose(std::string_view key) {
  if (key == kResultsSiteKey) return "开奖结果网站（更新开奖数据、兑奖后查看开奖结果）";
  if (key == kChartSiteKey) return "走势图网站（查看号码分布图）";
  return "软件网站（访问网站、在线升级）";
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

}  // namespace

std::string normaliseSiteAddress(std::string_view text) {
  std::string_view address = trimmed(text);
  while (!address.empty() && address.back() == '/') address.remove_suffix(1);
  std::string_view rest;
  if (address.starts_with("https://"))
    rest = address.substr(8);
  else if (address.starts_with("http://"))
    rest = address.substr(7);
  else
    return {};
  if (rest.empty()) return {};
  // Only a host (and port) is a base address: the program appends the paths.
  for (const char c : rest) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                         (c >= '0' && c <= '9') || c == '.' || c == '-' || c == ':' || c == '[' ||
                         c == ']';
    if (!allowed) return {};
  }
  return std::string(address);
}

std::string browserFailedText(std::string_view page) {
  return "无法打开浏览器访问 " + std::string(page);
}

std::string missingSettingText(std::string_view key) {
  return "请先在 data\\3d\\sz.ini 的 [s] 节设置 " + std::string(key) + "（" +
         std::string(settingMeaning(key)) + "）。";
}

Result<std::string> readSiteAddress(const ProgramFolder& folder, std::string_view key) {
  const std::string value = readIniValue(kSettingsSection, key, folder.settingsFile());
  if (trimmed(value).empty()) return Result<std::string>::refused(missingSettingText(key));
  std::string address = normaliseSiteAddress(value);
  if (address.empty()) {
    return Result<std::string>::refused(
        "data\\3d\\sz.ini 的 [s] 节 " + std::string(key) + " = " + value +
        " 不是有效的网站地址，应为 http:// 或 https:// 加主机名，例如 https://example.com。");
  }
  return address;
}

bool siteAddressIsSet(const ProgramFolder& folder, std::string_view key) {
  return !trimmed(readIniValue(kSettingsSection, key, folder.settingsFile())).empty();
}

std::string chartPageOfSite(std::string_view siteAddress) {
  return std::string(siteAddress) + "/plot/3d-hmfb.html";
}

SiteAddressQuestion siteAddressQuestion(std::string_view key) {
  return {"尚未设置" + std::string(sitePurpose(key)) +
              "的地址。请输入网站地址（http:// 或 https:// 加主机名，"
              "不带路径），例如 https://www.example.com",
          "请输入网站地址", "https://"};
}

Result<std::string> typedSiteAddress(std::string_view answer) {
  std::string address = normaliseSiteAddress(answer);
  if (address.empty()) {
    return Result<std::string>::refused(
        "“" + std::string(answer) +
        "”不是有效的网站地址，应为 http:// 或 https:// 加主机名，例如 "
        "https://www.example.com。");
  }
  return address;
}

Outcome storeSiteAddress(const ProgramFolder& folder, std::string_view key,
                         std::string_view address) {
  const WriteResult written = writeIniValue(kSettingsSection, key, address, folder.settingsFile());
  if (!written) return Outcome::refusal("网站地址未能保存：" + written.message());
  return {};
}

}  // namespace tolvane
