#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/outcome.h"
#include "files/settings.h"

namespace tolvane {

// The web sites' and the results sources' keys are in the key table
// (files/setting_keys.h): settings::kResultsSite, kChartSite, kProductSite,
// kPublisherKey, kOfficialResults and kResultsArchive. A source's address
// is the built-in one (its fallback) while its key is missing; an empty
// value turns the source off, another address replaces it.

// A source's address as typed: "http(s)://host[:port]" and a path, without
// a query or a fragment, trimmed of blanks. Empty when not such an address.
std::string normaliseSourceAddress(std::string_view text);

// The source's address: the built-in one while the key is missing, nothing
// when its value is empty (the source is off), else the typed address or
// the refusal saying it is not one.
Result<std::optional<std::string>> readSourceAddress(const Settings& settings,
                                                     const SettingKey& source);

// Whether the update has no source at all: both public sources turned off
// and no results site set. Only then does the window ask for an address.
bool everyResultsSourceIsOff(const Settings& settings);

// A base address as typed in the settings file, trimmed of spaces and of a
// trailing "/": "http://host[:port]" or "https://host[:port]". Empty when the
// text is empty or not such an address.
std::string normaliseSiteAddress(std::string_view text);

// The base address under the key, or the refusal telling which key to set
// (when it is empty) or that it is not an http/https address.
Result<std::string> readSiteAddress(const Settings& settings, const SettingKey& site);

// Whether the settings hold anything under the key (a valid address or
// not): without it the window asks for one, with it readSiteAddress says
// what is wrong.
bool siteAddressIsSet(const Settings& settings, const SettingKey& site);

// The distribution chart page of the chart site's base address: base
// address + "/plot/3d-hmfb.html".
std::string chartPageOfSite(std::string_view siteAddress);

// The input box asking for a site's address when none is set.
struct SiteAddressQuestion {
  std::string prompt;
  std::string title;
  std::string defaultAnswer;
};
SiteAddressQuestion siteAddressQuestion(const SettingKey& site);

// An address typed into that box as a base address, or the refusal to show
// before asking again.
Result<std::string> typedSiteAddress(std::string_view answer);

// Stores a base address under the key; a failed write is refused with the
// reason.
Outcome storeSiteAddress(Settings& settings, const SettingKey& site, std::string_view address);

// Told when the desktop's browser could not be opened at the page.
std::string browserFailedText(std::string_view page);

// Text telling the user to set a key of section "s" of data\3d\sz.ini.
std::string missingSettingText(const SettingKey& key);

}  // namespace tolvane
