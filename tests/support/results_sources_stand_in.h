#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "history/draw.h"
#include "history/results_source_parsers.h"
#include "history/results_sources.h"
#include "support/loopback_http_server.h"

namespace tolvane::testing {

// The two public results sources as a loopback server serves them: the
// official interface's JSON pages and the archive text, built from draws.

// One page (1-based) of the official interface's answer for `draws` (oldest
// first), newest first as the interface gives them, with more fields than
// the program reads. `total` is what the answer claims.
inline std::string officialNoticeJson(const std::vector<DrawRecord>& draws, size_t page,
                                      size_t total) {
  std::string rows;
  const size_t first = (page - 1) * kOfficialPageSize;
  for (size_t i = first; i < draws.size() && i < first + kOfficialPageSize; ++i) {
    const DrawRecord& draw = draws[draws.size() - 1 - i];
    if (!rows.empty()) rows += ",";
    rows += R"({"name":"3d","code":")" + draw.issue +
            R"j(","detailsLink":"/c/1.shtml","date":"2026-01-01(四)","week":"四","red":")j" +
            draw.straight.substr(0, 1) + "," + draw.straight.substr(1, 1) + "," +
            draw.straight.substr(2, 1) +
            R"(","blue":"","sales":"59841312","poolmoney":"","content":"",)" +
            R"("prizegrades":[{"type":1,"typenum":"8231","typemoney":"1040"}]})";
  }
  return R"({"state":0,"message":"查询成功","total":)" + std::to_string(total) + R"(,"pageNum":)" +
         std::to_string(page) + R"(,"pageSize":30,"Tflag":0,"result":[)" + rows + "]}";
}

// The archive: "issue date d d d" and the columns the program ignores.
inline std::string archiveText(const std::vector<DrawRecord>& draws) {
  std::string text;
  for (const DrawRecord& draw : draws) {
    text += draw.issue + " 2026-01-01 " + draw.straight.substr(0, 1) + " " +
            draw.straight.substr(1, 1) + " " + draw.straight.substr(2, 1) +
            " 3 8 1 59841312 0 0 0 0 0 0\n";
  }
  return text;
}

// The paths the stand-in serves, and the headers it wants as the real
// sources do (a browser's User-Agent, and for the interface its Referer).
struct ResultsSourcesStandIn {
  explicit ResultsSourcesStandIn(LoopbackHttpServer& onServer) : server(onServer) {
    server.requireHeader(kOfficialPath, "User-Agent", "Mozilla/5.0", 403);
    server.requireHeader(kOfficialPath, "Referer", std::string(kOfficialReferer), 403);
    server.requireHeader(kOfficialPath, "Accept", "application/json", 403);
    server.requireHeader(kArchivePath, "User-Agent", "Mozilla/5.0", 429);
  }

  std::string officialAddress() const { return server.base() + kOfficialPath; }
  std::string archiveAddress() const { return server.base() + kArchivePath; }
  static std::string officialPath(uint32_t from, size_t page) {
    return officialPageAddress(kOfficialPath, from, page);
  }

  // Every page of the interface's answer for the draws from issue `from`.
  void serveOfficial(const std::vector<DrawRecord>& draws, uint32_t from) const {
    const size_t pages =
        std::max<size_t>(1, (draws.size() + kOfficialPageSize - 1) / kOfficialPageSize);
    for (size_t page = 1; page <= pages; ++page)
      server.serve(officialPath(from, page), officialNoticeJson(draws, page, draws.size()));
  }
  void serveArchive(const std::vector<DrawRecord>& draws) const {
    server.serve(kArchivePath, archiveText(draws));
  }

  static constexpr const char* kOfficialPath = "/cwl_admin/front/cwlkj/search/kjxx/findDrawNotice";
  static constexpr const char* kArchivePath = "/3d_asc.txt";
  LoopbackHttpServer& server;
};

}  // namespace tolvane::testing
