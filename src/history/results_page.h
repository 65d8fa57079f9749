#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolvane {

// The results site (setting kjwz): one page per issue, read for its number.

// New draws kept for one year from the results site in one update. The game
// draws fewer than 360 times a year, so this only ends a runaway loop on a
// site that answers every address.
inline constexpr int kMaxDrawsPerYear = 365;

// Removes the HTML tags: while a "<" is left, the tag from the first "<" to
// the next ">" is removed everywhere it occurs; an unclosed tag cuts the text
// off before its "<". The caller's text is replaced by the result as well.
std::string datacleardm(std::string& text);

// Tabs become spaces, line feeds go, then every space goes. Carriage returns
// stay, so digits split across lines are not read as a number.
std::string normaliseResultsPage(std::string_view pageText);

// The straight number on a results page (decoded text), or nothing when the
// page lacks "截止兑奖时间" or "开奖号码" or the number is not three digits.
std::optional<std::string> straightNumberOfPage(std::string_view pageText);

// Results site + "/kaijiang/3d/": the page of the latest results, which the
// window opens after a win.
std::string resultsIndexAddress(std::string_view resultsSite);
// Results site + "/kaijiang/3d/" + issue + ".html".
std::string resultsPageAddress(std::string_view resultsSite, std::string_view issue);

}  // namespace tolvane
