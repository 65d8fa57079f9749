/*
 * Turns addresses from the settings or an input box into checked http or https addresses, and
 * words the messages shown when that fails. A site is a bare host to which paths are appended; a
 * source is a full address with its own path. The normalise functions signal a bad address with an
 * empty string, which readSiteAddress, readSourceAddress and typedSiteAddress turn into a refusal
 * quoting the value. storeSiteAddress writes what it is given, so typed text has to pass
 * typedSiteAddress first.
 */
#include "net/site_settings.h"

#include <algorithm>

#include "base/ascii_text.h"

namespace tolvane {
namespace {

// Keys are told apart by name; one that matches neither comparison gets the product site's
// wording.
std::string_view sitePurpose(const SettingKey& site) {
  if (site.name == settings::kResultsSite.name)
    return "开奖结果网站（更新开奖数据、兑奖后查看开奖结果）";
  if (site.name == settings::kChartSite.name) return "走势图网站（查看号码分布图）";
  return "软件网站（访问网站、在线升级）";
}

std::string settingPlace(const SettingKey& key) {
  return "data\\3d\\sz.ini 的 [" + std::string(key.section) + "] 节 " + std::string(key.name);
}

// The colon and brackets admit a port and an IPv6 literal, as in [::1]:8080. "@" is left out, so a
// user name before the host is refused.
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
  // Without a slash, find gives npos and min turns it into the full length: all of it is host and
  // the path is empty. For "example.com/a" the result is 11; 0 means there is no host.
  const size_t pathStart = std::min(rest->find('/'), rest->size());
  if (pathStart == 0) return {};
  for (const char c : rest->substr(0, pathStart))
    if (!isHostCharacter(c)) return {};
  for (const char c : rest->substr(pathStart))
    if (!isPathCharacter(c)) return {};
  return std::string(address);
}

// The outer Result tells a refusal and the inner optional whether the source is on, so a caller
// has to test both.
Result<std::optional<std::string>> readSourceAddress(const Settings& settings,
                                                     const SettingKey& source) {
  using Answer = Result<std::optional<std::string>>;
  const std::optional<std::string_view> value = settings.find(source);
  if (!value) return Answer(std::optional<std::string>(std::string(source.fallback)));
  if (trimmed(*value).empty()) return Answer(std::optional<std::string>());
  std::string address = normaliseSourceAddress(*value);
  if (address.empty()) {
    return Answer::refused(settingPlace(source) + " = " + std::string(*value) +
                           " 不是有效的地址，应为 http:// 或 https:// 加主机名和路径，不带“?”"
                           "后的查询部分；留空则不使用这个来源。");
  }
  return Answer(std::optional<std::string>(std::move(address)));
}

bool everyResultsSourceIsOff(const Settings& settings) {
  for (const SettingKey* source : {&settings::kOfficialResults, &settings::kResultsArchive}) {
    // A missing key counts as on, because readSourceAddress then answers with the fallback. An
    // invalid value counts as on too, which leaves its refusal to readSourceAddress.
    const std::optional<std::string_view> value = settings.find(*source);
    if (!value || !trimmed(*value).empty()) return false;
  }
  return !siteAddressIsSet(settings, settings::kResultsSite);
}

std::string browserFailedText(std::string_view page) {
  return "无法打开浏览器访问 " + std::string(page);
}

std::string missingSettingText(const SettingKey& key) {
  return "请先在 data\\3d\\sz.ini 的 [" + std::string(key.section) + "] 节设置 " +
         std::string(key.name) + "（" + std::string(key.meaning) + "）。";
}

Result<std::string> readSiteAddress(const Settings& settings, const SettingKey& site) {
  const std::string value = settings.stored(site);
  if (trimmed(value).empty()) return Result<std::string>::refused(missingSettingText(site));
  std::string address = normaliseSiteAddress(value);
  if (address.empty()) {
    return Result<std::string>::refused(
        settingPlace(site) + " = " + value +
        " 不是有效的网站地址，应为 http:// 或 https:// 加主机名，例如 https://example.com。");
  }
  return address;
}

bool siteAddressIsSet(const Settings& settings, const SettingKey& site) {
  // The same emptiness test as in readSiteAddress; if they differed, a value of blanks could count
  // as set here and as missing there.
  return !trimmed(settings.stored(site)).empty();
}

// Expects the form normaliseSiteAddress returns; a trailing slash would give "//plot".
std::string chartPageOfSite(std::string_view siteAddress) {
  return std::string(siteAddress) + "/plot/3d-hmfb.html";
}

SiteAddressQuestion siteAddressQuestion(const SettingKey& site) {
  return {"尚未设置" + std::string(sitePurpose(site)) +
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

Outcome storeSiteAddress(Settings& settings, const SettingKey& site, std::string_view address) {
  const WriteResult written = settings.set(site, address);
  if (!written) return Outcome::refusal("网站地址未能保存：" + written.message());
  return {};
}

}  // namespace tolvane
