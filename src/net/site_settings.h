#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/outcome.h"
#include "files/program_folder.h"

namespace tolvane {

// Keys of section "s" of the settings file that name the web sites. The
// sites' addresses are not built in; they ship empty and are set by the user.
inline constexpr std::string_view kResultsSiteKey = "kjwz";    // results pages
inline constexpr std::string_view kChartSiteKey = "zswz";      // distribution chart
inline constexpr std::string_view kProductSiteKey = "rjwz";    // publisher, upgrades
inline constexpr std::string_view kPublisherKeyKey = "gxkey";  // Ed25519 public key, base64

// The two public sources of the draws the update reads first. Their
// addresses are built in and used while the key is missing; an empty value
// turns the source off, another address replaces it.
struct SourceSetting {
  std::string_view key;
  std::string_view meaning;
  std::string_view builtInAddress;
};
// The China Welfare Lottery's draw-notice interface (JSON; the update
// appends its query).
inline constexpr SourceSetting kOfficialResultsSetting{
    "gfjk", "官方开奖公告接口地址",
    "https://www.cwl.gov.cn/cwl_admin/front/cwlkj/search/kjxx/findDrawNotice"};
// A text file of every draw, one a line, oldest first.
inline constexpr SourceSetting kResultsArchiveSetting{"lswj", "历史开奖文件地址",
                                                      "https://data.17500.cn/3d_asc.txt"};

// A source's address as typed: "http(s)://host[:port]" and a path, without
// a query or a fragment, trimmed of blanks. Empty when not such an address.
std::string normaliseSourceAddress(std::string_view text);

// The source's address: the built-in one while the key is missing, nothing
// when its value is empty (the source is off), else the typed address or
// the refusal saying it is not one.
Result<std::optional<std::string>> readSourceAddress(const ProgramFolder& folder,
                                                     const SourceSetting& setting);

// Whether the update has no source at all: both public sources turned off
// and no results site set. Only then does the window ask for an address.
bool everyResultsSourceIsOff(const ProgramFolder& folder);

// A base address as typed in the settings file, trimmed of spaces and of a
// trailing "/": "http://host[:port]" or "https://host[:port]". Empty when the
// text is empty or not such an address.
std::string normaliseSiteAddress(std::string_view text);

// The base address under the key, or the refusal telling which key to set
// (when it is empty) or that it is not an http/https address.
Result<std::string> readSiteAddress(const ProgramFolder& folder, std::string_view key);

// Whether the settings hold anything under the key (a valid address or
// not): without it the window asks for one, with it readSiteAddress says
// what is wrong.
bool siteAddressIsSet(const ProgramFolder& folder, std::string_view key);

// The distribution chart page of the chart site's base address: base
// address + "/plot/3d-hmfb.html".
std::string chartPageOfSite(std::string_view siteAddress);

// The input box asking for a site's address when none is set.
struct SiteAddressQuestion {
  std::string prompt;
  std::string title;
  std::string defaultAnswer;
};
SiteAddressQuestion siteAddressQuestion(std::string_view key);

// An address typed into that box as a base address, or the refusal to show
// before asking again.
Result<std::string> typedSiteAddress(std::string_view answer);

// Stores a base address under the key; a failed write is refused with the
// reason.
Outcome storeSiteAddress(const ProgramFolder& folder, std::string_view key,
                         std::string_view address);

// Told when the desktop's browser could not be opened at the page.
std::string browserFailedText(std::string_view page);

// Text telling the user to set a key of section "s" of data\3d\sz.ini.
std::string missingSettingText(std::string_view key);

}  // namespace tolvane
