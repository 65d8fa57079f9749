#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "files/program_folder.h"
#include "history/results_cross_check.h"
#include "net/web_download.h"

namespace tolvane {

// Asking the sources of new draws. Each answer holds the draws after
// `after` (the history's latest issue) or why the source gave none; a
// source never stops the others.

// Names of the sources in the reports.
inline constexpr std::string_view kOfficialSourceName = "官方接口";
inline constexpr std::string_view kArchiveSourceName = "历史文件";
inline constexpr std::string_view kSiteSourceName = "开奖网站";

// Pages the update reads from the official interface at most (30 draws
// each, over three years of draws): a history further behind takes the
// archive's draws alone.
inline constexpr uint64_t kMaxOfficialPages = 40;

// The official interface wants a browser: these are sent with every request
// to it; the archive gets the User-Agent.
inline constexpr std::string_view kBrowserUserAgent =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/120.0.0.0 Safari/537.36";
inline constexpr std::string_view kOfficialReferer = "https://www.cwl.gov.cn/ygkj/wqkjgg/3d/";

// The interface's address with the query for one page of the draws from
// issue `from` on: "?name=3d&issueCount=&issueStart=" + from + … +
// "&pageNo=" + page + "&pageSize=30&week=&systemType=PC".
std::string officialPageAddress(std::string_view interface, uint32_t from, uint64_t page);

SourceAnswer askOfficialInterface(const ProgramFolder& folder, std::string_view interface,
                                  uint32_t after, const DownloadHooks& hooks);

SourceAnswer askResultsArchive(const ProgramFolder& folder, std::string_view archive,
                               uint32_t after, const DownloadHooks& hooks);

// The results site's page of every issue after `after`, year by year up to
// `lastYear`; a year ends at the first issue without a readable page (so
// the site never fails, it only has no new draw). `onDraw` is told of each
// page read.
SourceAnswer askResultsSite(const ProgramFolder& folder, std::string_view site, uint32_t after,
                            int lastYear, const DownloadHooks& hooks,
                            const std::function<void(const SourceDraw&)>& onDraw = {});

}  // namespace tolvane
