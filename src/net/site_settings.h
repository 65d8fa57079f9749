#pragma once

#include <string>
#include <string_view>

#include "base/outcome.h"
#include "files/program_folder.h"

namespace tolvane {

// Keys of section "s" of the settings file that name the web sites. The real
// addresses are not built in; they ship empty and are set by the user.
inline constexpr std::string_view kResultsSiteKey = "kjwz";    // results pages
inline constexpr std::string_view kChartSiteKey = "zswz";      // distribution chart
inline constexpr std::string_view kProductSiteKey = "rjwz";    // publisher, upgrades
inline constexpr std::string_view kPublisherKeyKey = "gxkey";  // Ed25519 public key, base64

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
