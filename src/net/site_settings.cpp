#include "net/site_settings.h"

#include <algorithm>

#include "base/ascii_text.h"
#include "files/ini_store.h"

namespace tolvane {
namespace {

std::string_view settingMeaning(std::string_view key) {
  if (key == kResultsSiteKey) return "开奖网站地址";
  if (key == kChartSiteKey) return "走势图网站地址";
  if (key == kProductSiteKey) return "软件网站地址";
  if (key == kPublisherKeyKey) return "发布者公钥";
  if (key == kOfficialResultsSetting.key) return kOfficialResultsSetting.meaning;
  if (key == kResultsArchiveSetting.key) return kResultsArchiveSetting.meaning;
  return "设置";
}

std::string_view sitePurpose(std::string_view key) {
  if (key == kResultsSiteKey) return "开奖结果网站（更新开奖数据、兑奖后查看开奖结果）";
  if (key == kChartSiteKey) return "走势图网站（查看号码分布图）";
  return "软件网站（访问网站、在线升级）";
}

bool isHostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-' || c == ':' || c == '[' || c == ']';
}

// The characters of a URL path (RFC 3986 pchar and "/"), percent signs
// included; no query, no fragment, no blanks.
bool isPathCharacter(char c) {
  return isHostCharacter(c) || c == '/' || c == '_' || c == '~' || c == '%' || c == '!' ||
         c == '$' || c == '&' || c == '\'' || c == '(' || c == ')' || c == '*' || c == '+' ||
         c == ',' || c == ';' || c == '=' || c == '@';
}

// The address after its scheme, or nothing when it is not http or https.
std::optional<std::string_view> afterScheme(std::string_view address) {
  if (address.starts_with("https://")) return address.substr(8);
  if (address.starts_with("http://")) return address.substr(7);
  return std::nullopt;
}

}  // namespace

std::string normaliseSiteAddress(std::string_view text) {
  std::string_view address = trimmed(text);
  while (!address.empty() && address.back() == '/') address.remove_suffix(1);
  const std::optional<std::string_view> rest = afterScheme(address);
  if (!rest || rest->empty()) return {};
  // Only a host (and port) is a base address: the program appends the paths.
  for (const char c : *rest)
    if (!isHostCharacter(c)) return {};
  return std::string(address);
}

std::string normaliseSourceAddress(std::string_view text) {
  const std::string_view address = trimmed(text);
  const std::optional<std::string_view> rest = afterScheme(address);
  if (!rest) return {};
  const size_t pathStart = std::min(rest->find('/'), rest->size());
  if (pathStart == 0) return {};
  for (const char c : rest->substr(0, pathStart))
    if (!isHostCharacter(c)) return {};
  for (const char c : rest->substr(pathStart))
    if (!isPathCharacter(c)) return {};
  return std::string(address);
}

Result<std::optional<std::string>> readSourceAddress(const ProgramFolder& folder,
                                                     const SourceSetting& setting) {
  using Answer = Result<std::optional<std::string>>;
  const IniDocument settings = readIniFile(folder.settingsFile()).document;
  const std::optional<std::string_view> value = settings.find(kSettingsSection, setting.key);
  if (!value) return Answer(std::optional<std::string>(std::string(setting.builtInAddress)));
  if (trimmed(*value).empty()) return Answer(std::optional<std::string>());
  std::string address = normaliseSourceAddress(*value);
  if (address.empty()) {
    return Answer::refused("data\\3d\\sz.ini 的 [s] 节 " + std::string(setting.key) + " = " +
                           std::string(*value) +
                           " 不是有效的地址，应为 http:// 或 https:// 加主机名和路径，不带“?”"
                           "后的查询部分；留空则不使用这个来源。");
  }
  return Answer(std::optional<std::string>(std::move(address)));
}

bool everyResultsSourceIsOff(const ProgramFolder& folder) {
  const IniDocument settings = readIniFile(folder.settingsFile()).document;
  for (const SourceSetting* setting : {&kOfficialResultsSetting, &kResultsArchiveSetting}) {
    const std::optional<std::string_view> value = settings.find(kSettingsSection, setting->key);
    if (!value || !trimmed(*value).empty()) return false;
  }
  return !siteAddressIsSet(folder, kResultsSiteKey);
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
