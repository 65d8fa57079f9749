#pragma once

#include <optional>
#include <string>
#include <string_view>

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

// The base address under the key, or the refusal text telling which key to
// set (when it is empty) or that it is not an http/https address.
struct SiteAddress {
  std::string address;  // empty when refused
  std::string refusal;
};
SiteAddress readSiteAddress(const ProgramFolder& folder, std::string_view key);

// The chart page (base address + "/plot/3d-hmfb.html"), or the refusal.
SiteAddress chartPageAddress(const ProgramFolder& folder);

// Text telling the user to set a key of section "s" of data\3d\sz.ini.
std::string missingSettingText(std::string_view key);

}  // namespace tolvane
