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

std::string missingSettingText(std::string_view key) {
  return "请先在 data\\3d\\sz.ini 的 [s] 节设置 " + std::string(key) + "（" +
         std::string(settingMeaning(key)) + "）。";
}

SiteAddress readSiteAddress(const ProgramFolder& folder, std::string_view key) {
  const std::string value = readIniValue(kSettingsSection, key, folder.settingsFile());
  if (trimmed(value).empty()) return {{}, missingSettingText(key)};
  std::string address = normaliseSiteAddress(value);
  if (address.empty()) {
    return {
        {},
        "data\\3d\\sz.ini 的 [s] 节 " + std::string(key) + " = " + value +
            " 不是有效的网站地址，应为 http:// 或 https:// 加主机名，例如 https://example.com。"};
  }
  return {std::move(address), {}};
}

SiteAddress chartPageAddress(const ProgramFolder& folder) {
  SiteAddress site = readSiteAddress(folder, kChartSiteKey);
  if (!site.address.empty()) site.address += "/plot/3d-hmfb.html";
  return site;
}

}  // namespace tolvane
