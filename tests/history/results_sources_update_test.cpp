// The update over the public sources, against a loopback stand-in serving
// the official interface's JSON and the archive text built from one set of
// draws: a history of 40 draws of 2025 (50 a year in these tests) and the
// sources knowing more, across the turn of the year.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "files/gbk_text.h"
#include "files/ini_store.h"
#include "history/history_file.h"
#include "history/results_update.h"
#include "net/site_settings.h"
#include "support/draw_generator.h"
#include "support/file_fixtures.h"
#include "support/loopback_http_server.h"
#include "support/results_sources_stand_in.h"
#include "support/temp_folder.h"

namespace tolvane {
namespace {

using namespace std::chrono_literals;
using testing::LoopbackHttpServer;
using testing::ResultsSourcesStandIn;

// Index i of the draws is the draw after the first i, so index 40 is kFirstNew. The two constants
// must change together.
constexpr size_t kHistoryDraws = 40;  // 2025001..2025040
constexpr uint32_t kFirstNew = 2025041;

// At 50 draws a year the 120 draws are 2025001 to 2025050 (index 0 to 49), 2026001 to 2026050 (50
// to 99) and 2027001 to 2027020 (100 to 119). The indexes and issue numbers written out in the
// cases rest on this layout; index 59, for one, is 2026010.
std::vector<DrawRecord> everyDraw() {
  testing::DrawGeneratorOptions options;
  options.seed = 7;
  options.count = 120;
  options.drawsPerYear = 50;
  options.firstYear = 2025;
  return testing::generateHistory(options).draws();
}

// Changes the last digit alone and wraps 9 to 0, so 073 becomes 074 and 129 becomes 120. The
// result is still three digits and differs from the number given, which makes it a believable but
// conflicting answer.
std::string otherNumber(const std::string& straight) {
  std::string other = straight;
  other[2] = other[2] == '9' ? '0' : static_cast<char>(other[2] + 1);
  return other;
}

// Public: the table's cases arrange the stand-in through it.
class ResultsSourcesUpdate : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(program.createDataFolders());
    DrawHistory history;
    for (size_t i = 0; i < kHistoryDraws; ++i) history.append(draws[i]);
    testing::writeBytes(program.historyFile(), testing::historyFileText(history));
    setting(settings::kOfficialResults.name, stand.officialAddress());
    setting(settings::kResultsArchive.name, stand.archiveAddress());
  }

  void setting(std::string_view key, const std::string& value) const {
    writeIniValue(kSettingsSection, key, value, program.settingsFile());
  }
  // The draws [0, count): what the archive holds.
  std::vector<DrawRecord> upTo(size_t count) const {
    // The count is not checked against the 120 draws; a larger one would run past the end.
    return {draws.begin(), draws.begin() + static_cast<std::ptrdiff_t>(count)};
  }
  // The draws [kHistoryDraws, count): what the interface answers from the
  // first new issue on.
  std::vector<DrawRecord> fresh(size_t count) const {
    // The count must be at least kHistoryDraws. At exactly 40 the range is empty, which is how the
    // case without new draws is made; at 85 it holds 45 draws, ten of 2025 and 35 of 2026.
    return {draws.begin() + kHistoryDraws, draws.begin() + static_cast<std::ptrdiff_t>(count)};
  }
  // Cases that break one source call this first and then replace the answer at that source's path,
  // so the other source stays whole.
  void serveBoth(size_t count) const {
    stand.serveOfficial(fresh(count), kFirstNew);
    stand.serveArchive(upTo(count));
  }

  // The year is fixed, so the result does not hang on the clock. The settings are read here and
  // not in SetUp, so addresses changed by a case take effect. The short stall timeout keeps the
  // silent-server cases quick.
  ResultsUpdateResult update(std::function<bool()> cancelled = {}) const {
    ResultsUpdateOptions options;
    options.currentYear = 2026;
    options.hooks.limits.connectTimeout = 2000ms;
    options.hooks.limits.stallTimeout = 300ms;
    options.hooks.control.cancelled = std::move(cancelled);
    return runResultsUpdate(program, Settings::read(program), options);
  }

  const std::vector<DrawRecord> draws = everyDraw();
  LoopbackHttpServer server;
  ResultsSourcesStandIn stand{server};
  testing::TempFolder folder;
  ProgramFolder program{folder.path()};
};

// One row of the table: arrange prepares the sources on the fixture, and the other fields say what
// the update must then leave behind and report.
struct SourcesCase {
  const char* name;
  std::function<void(ResultsSourcesUpdate&)> arrange;
  // The number also fixes which draws are expected, namely the first 40 + written of the generated
  // ones; a case cannot expect a gap.
  size_t written;  // new draws in the history file afterwards
  bool refused;    // a stop or no source at all: the command-line tool exits 1
  // Takes the generated draws because the texts about a disagreement quote the numbers themselves.
  std::function<std::string(const std::vector<DrawRecord>&)> report;
};

std::string said(std::string text) { return text; }

// Where one source fails and the other is whole, the update is not refused: all 45 draws are
// written, credited to the source that answered, and the failure follows on a line of its own. A
// disagreement or a gap is refused, yet the draws before it are still written.
const SourcesCase kCases[] = {
    {"BothAgree", [](auto& t) { t.serveBoth(85); }, 45, false,
     [](auto&) { return said("新增 45 期：两个来源一致 45 期。"); }},
    {"OfficialAnswersHttp500",
     [](auto& t) {
       // Comes after serveBoth so that it replaces the first page just served.
       t.serveBoth(85);
       t.server.serveStatus(ResultsSourcesStandIn::officialPath(kFirstNew, 1), 500);
     },
     45, false,
     [](auto&) {
       return said(
           "新增 45 期：仅历史文件 45 期。\n官方接口未能读取：服务器回答错误（HTTP 500）。");
     }},
    {"ArchiveTimesOut",
     [](auto& t) {
       t.serveBoth(85);
       t.server.stallSilently(ResultsSourcesStandIn::kArchivePath);
     },
     45, false,
     [](auto&) {
       // The limit in update() is 300 ms, and the report gives it as 1 second.
       return said("新增 45 期：仅官方接口 45 期。\n历史文件未能读取：1 秒没有收到数据。");
     }},
    {"OfficialRefusesWhatIsNotItsBrowser",
     [](auto& t) {
       t.serveBoth(85);
       // The path answers 403 to requests that do not meet this header condition. The expected
       // text counts on the update's request being one of them.
       t.server.requireHeader(ResultsSourcesStandIn::kOfficialPath, "X-Requested-With",
                              "XMLHttpRequest", 403);
     },
     45, false,
     [](auto&) {
       return said(
           "新增 45 期：仅历史文件 45 期。\n官方接口未能读取：服务器拒绝了请求（HTTP 403）。");
     }},
    {"ArchiveRefusesWith429",
     [](auto& t) {
       t.serveBoth(85);
       // The report words 429 like 403, as a refusal by the server, while 500 is told as a server
       // error.
       t.server.requireHeader(ResultsSourcesStandIn::kArchivePath, "User-Agent", "Firefox", 429);
     },
     45, false,
     [](auto&) {
       return said(
           "新增 45 期：仅官方接口 45 期。\n历史文件未能读取：服务器拒绝了请求（HTTP 429）。");
     }},
    {"NothingListensAtTheInterface",
     [](auto& t) {
       t.serveBoth(85);
       // Nothing accepts a connection on this port, so the failure is told as a failed connection
       // and not as an answer. The pages served above stay unused.
       t.setting(settings::kOfficialResults.name,
                 "http://127.0.0.1:" + std::to_string(testing::closedLoopbackPort()) + "/gfjk");
     },
     45, false,
     [](auto&) {
       return said("新增 45 期：仅历史文件 45 期。\n官方接口未能读取：无法连接服务器。");
     }},
    {"ArchiveLagsTwoDraws",
     [](auto& t) {
       t.stand.serveOfficial(t.fresh(85), kFirstNew);
       // The archive ends at 2026033, so 43 of the 45 draws are in both sources and 2026034 and
       // 2026035 rest on the interface alone. A source that is merely behind does not stop the
       // update.
       t.stand.serveArchive(t.upTo(83));
     },
     45, false, [](auto&) { return said("新增 45 期：两个来源一致 43 期，仅官方接口 2 期。"); }},
    {"SourcesDisagreeOnOneIssue",
     [](auto& t) {
       std::vector<DrawRecord> archive = t.upTo(85);
       // Index 59 is 2026010. The draws from index 40 to 58 agree, which gives the 19 written;
       // nothing from the disputed issue on is taken, although the sources agree again after it.
       archive[59].straight = otherNumber(archive[59].straight);
       t.stand.serveOfficial(t.fresh(85), kFirstNew);
       t.stand.serveArchive(archive);
     },
     19, true,
     [](const std::vector<DrawRecord>& d) {
       return "新增 19 期：两个来源一致 19 期。\n2026010期：官方接口为" + d[59].straight +
              "，历史文件为" + otherNumber(d[59].straight) + "，两者不同，更新停在2026009期。";
     }},
    {"OfficialAnswerSpansThreePages", [](auto& t) { t.serveBoth(110); }, 70, false,
     [](auto&) { return said("新增 70 期：两个来源一致 70 期。"); }},
    {"BothDown",
     [](auto& t) { t.server.serveStatus(ResultsSourcesStandIn::officialPath(kFirstNew, 1), 500); },
     0, true,
     [](auto&) {
       // The archive was not served in this case, so its address answers 404. With no source left,
       // the report opens with that fact and gives one line to each failure.
       return said(
           "未能从任何来源读取开奖数据：\n官方接口未能读取：服务器回答错误（HTTP 500）。\n"
           "历史文件未能读取：服务器上没有这个地址（HTTP 404）。");
     }},
    {"InterfaceAnswersGarbage",
     [](auto& t) {
       t.serveBoth(85);
       // The page arrives without an HTTP error, so it is the reader that refuses it, and its
       // reason goes into the report word for word.
       t.server.serve(ResultsSourcesStandIn::officialPath(kFirstNew, 1),
                      "<html><body>系统维护中</body></html>");
     },
     45, false,
     [](auto&) {
       return said(
           "新增 45 期：仅历史文件 45 期。\n官方接口未能读取：回答不是开奖公告（不是 JSON "
           "对象）。");
     }},
    {"InterfaceAnswersTooMuch",
     [](auto& t) {
       t.serveBoth(85);
       // One byte over the limit is enough. The expected text is the download's, not the reader's
       // own for an answer that is too big, so the size is caught before the reader sees it.
       t.server.serve(ResultsSourcesStandIn::officialPath(kFirstNew, 1),
                      std::string(kMaxOfficialPageBytes + 1, ' '));
     },
     45, false,
     [](auto&) {
       return said(
           "新增 45 期：仅历史文件 45 期。\n官方接口未能读取：回答超过 1 MB，不像要下载的内容。");
     }},
    {"ArchiveCutOffInItsLastLine",
     [](auto& t) {
       t.stand.serveOfficial(t.fresh(85), kFirstNew);
       const std::string archive = testing::archiveText(t.upTo(85));
       t.server.serve(ResultsSourcesStandIn::kArchivePath, archive.substr(0, archive.size() - 30));
     },
     45, false,
     [](auto&) {
       return said(
           "新增 45 期：仅官方接口 45 期。\n历史文件未能读取：第85行不是“期号 日期 "
           "三个数字”的开奖数据。");
     }},
    {"AnIssueNoSourceHasStopsBeforeIt",
     [](auto& t) {
       std::vector<DrawRecord> official = t.fresh(85);
       // Index 15 of the fresh draws is index 40 + 15 = 55 of all. Both sources hold the 15 draws
       // before it; the interface knows 2026007 and later, but writing those would leave a hole in
       // the history.
       official.erase(official.begin() + 15);  // 2026006
       t.stand.serveOfficial(official, kFirstNew);
       t.stand.serveArchive(t.upTo(55));  // up to 2026005
     },
     15, true,
     [](auto&) {
       return said(
           "新增 15 期：两个来源一致 15 期。\n2026005期之后缺期（来源中的下一期是2026007期），"
           "更新停在2026005期。");
     }},
    {"NothingNew", [](auto& t) { t.serveBoth(kHistoryDraws); }, 0, false,
     [](auto&) { return said(kNoNewDataText); }},
    {"ResultsSiteDisagreesAsAThirdSource",
     [](auto& t) {
       t.serveBoth(85);
       // Setting this address adds a third source, which has one page for each issue instead of a
       // list.
       t.setting(settings::kResultsSite.name, t.server.base());
       for (size_t i = kHistoryDraws; i < 45; ++i) {
         // Index 44 is 2025045, the last of the five pages served here. The four before it match,
         // so all three sources agree on four draws. The two list sources agree on 2025045, but
         // they do not outvote the site: the update stops.
         const std::string number =
             i == 44 ? otherNumber(t.draws[i].straight) : t.draws[i].straight;
         t.server.serve(
             resultsPageAddress("", t.draws[i].issue),
             utf8ToGbk("<p>截止兑奖时间：2026-03-01</p><p>开奖号码</p><b>" + number + "</b>"));
       }
     },
     4, true,
     [](const std::vector<DrawRecord>& d) {
       return "新增 4 期：三个来源一致 4 期。\n2025045期：官方接口为" + d[44].straight +
              "，开奖网站为" + otherNumber(d[44].straight) + "，两者不同，更新停在2025044期。";
     }},
};

class SourcesTable : public ResultsSourcesUpdate,
                     public ::testing::WithParamInterface<SourcesCase> {};

TEST_P(SourcesTable, WritesTheConfirmedDrawsAndReports) {
  const SourcesCase& c = GetParam();
  // Must come before the update, which asks the sources as soon as it runs.
  c.arrange(*this);

  const ResultsUpdateResult result = update();

  EXPECT_EQ(result.outcome.message, c.report(draws));
  EXPECT_EQ(result.outcome.refused, c.refused);
  ASSERT_EQ(result.newRows.size(), c.written);
  // The history file holds its old draws unchanged and exactly the new ones.
  const std::vector<DrawRecord> expected = upTo(kHistoryDraws + c.written);
  // Read back from the disk and compared whole, so a changed old draw or a surplus new one fails
  // as well.
  EXPECT_EQ(loadHistoryFile(program.historyFile()).draws(), expected);
  EXPECT_EQ(result.newRows, fresh(kHistoryDraws + c.written));
  // The refusal decides first: a stop after 19 written draws still sounds the error cue.
  EXPECT_EQ(result.outcome.cue,
            c.refused ? SoundCue::Error : (c.written > 0 ? SoundCue::Found : SoundCue::None));
  // The temporary download must be gone after a failure as well as after a success.
  EXPECT_FALSE(std::filesystem::exists(program.downloadFile()));
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SourcesTable, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ResultsSourcesUpdate, TheInterfaceIsAskedPageByPageFromTheNextIssue) {
  serveBoth(110);
  update();
  const std::vector<std::string> requests = server.requests();
  // The 70 new draws take three pages at 30 a page (30 + 30 + 10), and the archive makes the
  // fourth request. The check must stop the test, as the lines below index into the list.
  ASSERT_EQ(requests.size(), 4u);
  // issueStart is the issue after the last one in the history file, so the interface is not asked
  // for draws already held.
  EXPECT_EQ(requests[0],
            "/cwl_admin/front/cwlkj/search/kjxx/findDrawNotice?name=3d&issueCount=&issueStart="
            "2025041&issueEnd=&dayStart=&dayEnd=&pageNo=1&pageSize=30&week=&systemType=PC");
  EXPECT_NE(requests[2].find("&pageNo=3&"), std::string::npos);
  // The archive is asked after the last page of the interface; the cancel test below builds on
  // this order.
  EXPECT_EQ(requests[3], ResultsSourcesStandIn::kArchivePath);
}

TEST_F(ResultsSourcesUpdate, ACancelKeepsWhatTheSourcesReadWholeGave) {
  // The interface answered; the archive stays silent until the user cancels.
  stand.serveOfficial(fresh(85), kFirstNew);
  server.stallSilently(ResultsSourcesStandIn::kArchivePath);
  ResultsUpdateOptions options;
  options.currentYear = 2026;
  options.hooks.limits.stallTimeout = 60s;  // only the cancel ends the wait
  // The user cancels once the archive was asked for: the update is then
  // waiting on it.
  options.hooks.control.cancelled = [this] {
    // Asks the server what was requested instead of waiting a set time, so the cancel cannot come
    // before the interface was read.
    const std::vector<std::string> asked = server.requests();
    return !asked.empty() && asked.back() == ResultsSourcesStandIn::kArchivePath;
  };
  std::vector<DrawRecord> shown;
  options.onDrawFound = [&shown](const DrawRecord& draw) { shown.push_back(draw); };
  const ResultsUpdateResult result = runResultsUpdate(program, Settings::read(program), options);

  EXPECT_TRUE(result.cancelled);
  EXPECT_EQ(result.outcome.message, updateCancelledText(45));
  // The draws of the source read whole are shown and written although the archive gave nothing: a
  // cancel ends the wait but does not discard them.
  EXPECT_EQ(shown, fresh(85));
  EXPECT_EQ(loadHistoryFile(program.historyFile()).draws(), upTo(85));
}

TEST_F(ResultsSourcesUpdate, WithEverySourceOffTheUpdateNamesTheKeys) {
  setting(settings::kOfficialResults.name, "");
  // A lone blank counts as no address.
  setting(settings::kResultsArchive.name, " ");
  const ResultsUpdateResult result = update();
  EXPECT_TRUE(result.outcome.refused);
  // The message must name all three keys, including that of the results site, which this fixture
  // leaves unset, so the user learns where a source can be switched on.
  for (const char* key : {"gfjk", "lswj", "kjwz"})
    EXPECT_NE(result.outcome.message.find(key), std::string::npos) << key;
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(ResultsSourcesUpdate, AnAddressThatIsNoneIsThatSourcesFailure) {
  stand.serveArchive(upTo(85));
  setting(settings::kOfficialResults.name, "https://www.cwl.gov.cn/x?name=3d");
  const ResultsUpdateResult result = update();
  // The archive alone still gives its 45 draws; a wrong address costs that one source, not the
  // update.
  EXPECT_EQ(result.newRows.size(), 45u);
  // The text names the settings file, the section and the key, so the user can find the wrong
  // entry.
  EXPECT_NE(result.outcome.message.find("官方接口未能读取：data\\3d\\sz.ini 的 [s] 节 gfjk"),
            std::string::npos)
      << result.outcome.message;
}

}  // namespace
}  // namespace tolvane

namespace tolvane {
namespace {

// The sources may all go on with the next year while the history's year is
// far shorter than any complete one: the draws after it cannot be written
// without losing the missing ones for good.
TEST_F(ResultsSourcesUpdate, AYearCutShortStopsTheUpdateBeforeTheNextYear) {
  // Replaces the history written by SetUp, so the next issue is now 2026031 and not kFirstNew.
  DrawHistory history;
  for (size_t i = 0; i < 80; ++i) history.append(draws[i]);  // 2025 whole, 2026001..030
  testing::writeBytes(program.historyFile(), testing::historyFileText(history));
  std::vector<DrawRecord> sources = upTo(80);
  // Index 80 to 99, the issues 2026031 to 2026050, is left out, so both sources go straight from
  // 2026030 to 2027001.
  sources.insert(sources.end(), draws.begin() + 100, draws.end());  // 2027001..020
  stand.serveArchive(sources);
  stand.serveOfficial({draws.begin() + 100, draws.end()}, 2026031);

  const ResultsUpdateResult result = update();

  EXPECT_TRUE(result.outcome.refused);
  EXPECT_TRUE(result.newRows.empty());
  EXPECT_NE(result.outcome.message.find("2026年只到2026030期"), std::string::npos)
      << result.outcome.message;
  // The two sources agree on 2027001, yet no draw is taken: agreement does not make up for the
  // missing end of 2026.
  EXPECT_NE(result.outcome.message.find("更新停在2026030期。"), std::string::npos);
  EXPECT_EQ(loadHistoryFile(program.historyFile()).draws(), history.draws());
}

}  // namespace
}  // namespace tolvane
