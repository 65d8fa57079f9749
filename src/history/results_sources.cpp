/*
 * Fetches new draws from three sources and gives each result the same form, a SourceAnswer that
 * crossCheckDraws can merge. The official interface is read page by page and the archive as one
 * text, both handed to the strict parsers; any failure there discards that source's draws. The
 * results site is probed issue by issue through the download file, and the first unreadable page
 * merely ends a year. Draws are returned in rising issue order, as the merge needs.
 */
#include "history/results_sources.h"

#include <algorithm>
#include <map>

#include "files/text_file.h"
#include "history/results_page.h"

namespace tolvane {
namespace {

SourceAnswer askedAnswer(std::string_view name) {
  SourceAnswer answer;
  answer.name = std::string(name);
  answer.on = true;
  answer.asked = true;
  return answer;
}

// Starts from a fresh answer, so draws read before the failure are not passed on.
SourceAnswer failedAnswer(std::string_view name, std::string failure) {
  SourceAnswer answer = askedAnswer(name);
  answer.failure = std::move(failure);
  return answer;
}

DownloadHooks hooksWithCap(const DownloadHooks& hooks, uint64_t maxBytes) {
  DownloadHooks capped = hooks;
  // The smaller limit wins, so a tighter one set by the caller stays in force. The change is made
  // on a copy, leaving the caller's hooks as they were.
  capped.limits.maxBytes = std::min(capped.limits.maxBytes, maxBytes);
  return capped;
}

}  // namespace

std::string officialPageAddress(std::string_view interface, uint32_t from, uint64_t page) {
  return std::string(interface) + "?name=3d&issueCount=&issueStart=" + std::to_string(from) +
         "&issueEnd=&dayStart=&dayEnd=&pageNo=" + std::to_string(page) +
         "&pageSize=" + std::to_string(kOfficialPageSize) + "&week=&systemType=PC";
}

SourceAnswer askOfficialInterface(const ProgramFolder& folder, std::string_view interface,
                                  uint32_t after, const DownloadHooks& hooks) {
  const WebRequest request{
      std::string(kBrowserUserAgent),
      {"Referer: " + std::string(kOfficialReferer), "Accept: application/json"}};
  const DownloadHooks capped = hooksWithCap(hooks, kMaxOfficialPageBytes);
  std::map<uint32_t, std::array<char, 3>> draws;
  uint64_t total = 0;
  // Starts at 1 so that the first page is requested; that page's total then sets the real count. A
  // total of 0 makes it 0, and the loop ends after one request.
  uint64_t pages = 1;
  for (uint64_t page = 1; page <= pages; ++page) {
    const Result<std::string> bytes =
        fetchWebBytes(folder, officialPageAddress(interface, after + 1, page), request, capped);
    if (!bytes) return failedAnswer(kOfficialSourceName, bytes.message());
    const Result<OfficialNoticePage> read = parseOfficialNoticePage(*bytes);
    if (!read) return failedAnswer(kOfficialSourceName, read.message());
    if (page == 1) {
      total = read->total;
      // Rounds up: 60 draws need (60 + 29) / 30 = 2 pages, 61 need 3. Only the first page's total
      // is used, so the end of the loop does not move while pages are read.
      pages = (total + kOfficialPageSize - 1) / kOfficialPageSize;
      // Tested before page 2 is requested: 1200 draws fill the 40 pages allowed, and 1201 would
      // need a 41st.
      if (pages > kMaxOfficialPages) {
        return failedAnswer(kOfficialSourceName,
                            "有 " + std::to_string(total) + " 期新的开奖数据，多于一次更新读取的 " +
                                std::to_string(kMaxOfficialPages * kOfficialPageSize) + " 期");
      }
    }
    // A draw made while the pages are read shifts the rows by one: a row is
    // then seen twice, which is harmless unless its number changed.
    for (const SourceDraw& draw : read->draws) {
      const auto [at, added] = draws.emplace(draw.issue, draw.straight);
      if (!added && at->second != draw.straight)
        return failedAnswer(kOfficialSourceName, draw.issueText() + "期在两页中的号码不同");
    }
  }
  // The map counts distinct issues, so a row seen twice cannot hide a missing one. More draws than
  // the first total is accepted, since one may be added during the reading.
  if (draws.size() < total) {
    return failedAnswer(kOfficialSourceName, "回答不完整：共 " + std::to_string(total) +
                                                 " 期，只读到 " + std::to_string(draws.size()) +
                                                 " 期");
  }
  SourceAnswer answer = askedAnswer(kOfficialSourceName);
  // The query already asks for later issues, but the answer is filtered again so that the promise
  // of SourceAnswer does not depend on the server.
  for (const auto& [issue, straight] : draws)
    if (issue > after) answer.draws.push_back({issue, straight});
  return answer;
}

SourceAnswer askResultsArchive(const ProgramFolder& folder, std::string_view archive,
                               uint32_t after, const DownloadHooks& hooks) {
  const WebRequest request{std::string(kBrowserUserAgent), {}};
  const Result<std::string> bytes =
      fetchWebBytes(folder, archive, request, hooksWithCap(hooks, kMaxArchiveBytes));
  if (!bytes) return failedAnswer(kArchiveSourceName, bytes.message());
  Result<std::vector<SourceDraw>> read = parseResultsArchive(*bytes);
  if (!read) return failedAnswer(kArchiveSourceName, read.message());
  SourceAnswer answer = askedAnswer(kArchiveSourceName);
  // The binary search needs the strictly rising order that parseResultsArchive enforces. It finds
  // the first issue greater than the latest one held, so for 2026045 that issue itself is left
  // out.
  const auto firstNew =
      std::upper_bound(read->begin(), read->end(), after,
                       [](uint32_t issue, const SourceDraw& draw) { return issue < draw.issue; });
  answer.draws.assign(firstNew, read->end());
  return answer;
}

SourceAnswer askResultsSite(const ProgramFolder& folder, std::string_view site, uint32_t after,
                            int lastYear, const DownloadHooks& hooks,
                            const std::function<void(const SourceDraw&)>& onDraw) {
  SourceAnswer answer = askedAnswer(kSiteSourceName);
  const auto cancelled = [&hooks] { return hooks.control.isCancelled(); };
  const int firstYear = static_cast<int>(after / 1000);
  for (int year = firstYear; year <= lastYear && !cancelled(); ++year) {
    // After 2026045 the first year begins at sequence 46 and later years at 1. An empty history,
    // given as 2026000, also begins at 1.
    const uint32_t start = year == firstYear ? after % 1000 + 1 : 1;
    int found = 0;
    for (uint32_t sequence = start; sequence <= 999 && found < kMaxDrawsPerYear && !cancelled();
         ++sequence) {
      const uint32_t issue = static_cast<uint32_t>(year) * 1000 + sequence;
      // The call's result is not used; whether the page counts is decided by what can be read from
      // the download file. All pages share that file, so each must be read before the next is
      // fetched.
      downloadWebFile(folder, resultsPageAddress(site, std::to_string(issue)), hooks);
      // A page that arrived whole before the cancel still counts; a cut-off
      // transfer left no file and ends the year like a missing page.
      const std::optional<std::string> straight =
          straightNumberOfPage(readWholeFile(folder.downloadFile()));
      // Leaves only the inner loop, so the next year is still tried from its first issue.
      if (!straight) break;
      const SourceDraw draw{issue, {(*straight)[0], (*straight)[1], (*straight)[2]}};
      answer.draws.push_back(draw);
      ++found;
      if (onDraw) onDraw(draw);
    }
  }
  // Reached after a cancel too, so the last page does not stay behind in the folder.
  deleteDownloadFile(folder);
  return answer;
}

}  // namespace tolvane
