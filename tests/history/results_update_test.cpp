/*
 * Runs the update with the results site as its one source against a loopback server, and checks
 * the requests made, the rows returned and what is left on the disk. Each run starts from the
 * history file: the issue after its last draw is the first page asked for, so a test writes the
 * history and serves its pages before it updates. An issue without a usable page ends its year,
 * and the update goes on with the first issue of the next one up to the current year given. The
 * last tests feed the page reader and its tag remover directly, without a server.
 */
#include "history/results_update.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/inotify.h>
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <set>

#include "files/folder_lock.h"
#include "files/gbk_text.h"
#include "files/ini_store.h"
#include "history/history_file.h"
#include "platform/lock_handle.h"
#include "platform/utf8_path.h"
#include "support/draw_generator.h"
#include "support/file_fixtures.h"
#include "support/file_replacements.h"
#include "support/loopback_http_server.h"
#include "support/temp_folder.h"

namespace tolvane {
namespace {

using namespace std::chrono_literals;

// A results page as the site serves it: GBK, CR LF, the number behind its
// label on the same line, wrapped in tags.
std::string resultsPage(const std::string& numberHtml, bool withDeadline = true) {
  // The CR LF breaks matter: the reader takes the number from the label's own line, and a CR LF
  // between the digits would split it.
  std::string page =
      "<html>\r\n<head><title>福彩3D开奖公告</title></head>\r\n<body>\r\n"
      "<table class=\"kj\"><tr><td>开奖日期：2026-04-11</td>\r\n";
  // Without the deadline no number is read from the page, whatever stands behind the number label.
  // That makes the page of an issue with no result yet.
  if (withDeadline) page += "<td>截止兑奖时间：2026-06-10</td></tr>\r\n";
  page += "<tr><td class=\"l\">开奖号码</td><td>" + numberHtml +
          "</td></tr></table>\r\n<p>本期销量：3000万</p>\r\n</body></html>\r\n";
  // The text is written as UTF-8 here and converted last, so the update has to decode it before it
  // can find the labels.
  return utf8ToGbk(page);
}

std::string pagePath(const std::string& issue) { return "/kaijiang/3d/" + issue + ".html"; }

// Counts the times the history file is replaced (each atomic write renames a
// new file into its place).
#ifdef _WIN32
class HistoryWriteCounter {
 public:
  explicit HistoryWriteCounter(const std::filesystem::path& folder)
      : replacements_(folder, "3ddata.h") {}
  int writes() { return writes_ += replacements_.count(); }

 private:
  testing::FileReplacements replacements_;
  int writes_ = 0;
};
#else
// Counts renames into the watched folder. Build it after writeHistory and before the update, so
// that the test's own writing of the file is not seen.
class HistoryWriteCounter {
 public:
  // The folder is watched, not the file: a watch on the file would stay with the old one once a
  // new one is renamed over it. Without IN_NONBLOCK the reading below would hang as soon as no
  // event is left.
  explicit HistoryWriteCounter(const std::filesystem::path& folder)
      : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    // The creations of the temporary files keep successive renames from
    // being merged into one event.
    inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO | IN_CREATE);
  }
  ~HistoryWriteCounter() { ::close(fd_); }
  int writes() {
    // The events are read in place through a cast pointer, so the buffer needs their alignment.
    alignas(inotify_event) char buffer[8192];
    // One read may return several events. The loop goes on until a read fails because the queue is
    // empty, so a call takes in all that has happened so far.
    for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
      for (char* at = buffer; at < buffer + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        // Creations were watched as well and must not be counted, and a temporary file has another
        // name. Events without a name have a len of 0 and no text to compare.
        if ((event->mask & IN_MOVED_TO) && event->len > 0 && std::string(event->name) == "3ddata.h")
          ++writes_;
        // Events differ in size: len covers the name with its padding, so the next event starts
        // that far behind the fixed part.
        at += sizeof(inotify_event) + event->len;
      }
    }
    // The count runs on over calls; it is the total since the counter was built.
    return writes_;
  }

 private:
  int fd_;
  int writes_ = 0;
};
#endif

class ResultsUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.createDataFolders());
    // The results site alone: the public sources are off here (they have
    // tests of their own), so nothing reaches for their real addresses.
    writeIniValue("s", "gfjk", "", program.settingsFile());
    writeIniValue("s", "lswj", "", program.settingsFile());
    // The trailing slash is on purpose part of the setting: the requests are still expected as
    // /kaijiang/..., with a single slash.
    writeIniValue("s", "kjwz", server.base() + "/", program.settingsFile());
  }

  // The body holds one key for each year, its value the numbers run together from issue 001 on. A
  // value of 300 digits is thus the issues 001 to 100, and the next one is 101.
  void writeHistory(const std::string& body) {
    testing::writeBytes(program.historyFile(), "[h]\r\n" + body + "\r\n");
  }

  // The year is passed in so that the tests do not hang on the clock; it is the last year the
  // update tries.
  ResultsUpdateResult update(int currentYear) {
    ResultsUpdateOptions options;
    options.currentYear = currentYear;
    options.hooks.limits.connectTimeout = 2000ms;
    options.hooks.limits.stallTimeout = 300ms;
    // Says no to the cancel but counts the questions, so a test can see that the downloads ask at
    // all.
    options.hooks.control.cancelled = [this] {
      ++cancelAsked;
      return false;
    };
    return runResultsUpdate(program, Settings::read(program), options);
  }

  // Lists what is in the program's folder as relative paths with forward slashes, so one expected
  // name serves on both platforms. Comparing the sets before and after shows a leftover or missing
  // file, though not a changed one.
  std::set<std::string> folderEntries() const {
    std::set<std::string> names;
    // Windows' lock files are its way of locking a folder, not contents.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path()))
      if (entry.path().filename() != platform::pathFromUtf8(platform::kLockFileName))
        names.insert(entry.path().lexically_relative(folder.path()).generic_string());
    return names;
  }

  testing::LoopbackHttpServer server;
  testing::TempFolder folder;
  ProgramFolder program{folder.path()};
  int cancelAsked = 0;
};

// One draw is three digits, so triplets(2, '1') is 111111, two draws of 111.
std::string triplets(size_t count, char digit) { return std::string(3 * count, digit); }

TEST_F(ResultsUpdateTest, LatestDrawMidYearFetchesTheNextIssuesAndWritesOnce) {
  writeHistory("2025=" + triplets(358, '1') + "\r\n2026=" + triplets(100, '2'));
  server.serve(pagePath("2026101"), resultsPage("456"));
  // Tags, the blank and the tab between the digits all go, leaving 789.
  server.serve(pagePath("2026102"), resultsPage("<span>7</span> <b>8</b>\t9"));
  server.serve(pagePath("2026103"), resultsPage("0\t0 1"));
  const auto before = folderEntries();
  // Built after the history was written, so it sees the update's replacements alone.
  HistoryWriteCounter counter(program.cpdataFolder());

  const ResultsUpdateResult result = update(2026);

  EXPECT_FALSE(result.outcome.refused);
  EXPECT_EQ(result.outcome.message, "新增 3 期：仅开奖网站 3 期。");
  EXPECT_EQ(result.outcome.cue, SoundCue::Found);
  EXPECT_EQ(result.newRows, (std::vector<DrawRecord>{makeDrawRecord("2026101", "456"),
                                                     makeDrawRecord("2026102", "789"),
                                                     makeDrawRecord("2026103", "001")}));
  // 2026104 is not served; this failed request is what ends the search, as 2026 is the current
  // year.
  EXPECT_EQ(server.requests(),
            (std::vector<std::string>{pagePath("2026101"), pagePath("2026102"), pagePath("2026103"),
                                      pagePath("2026104")}));
  // The new numbers are appended in issue order, 456, 789 and 001, with the leading zeros kept;
  // dropping one would shift every draw behind it.
  EXPECT_EQ(readIniValue("h", "2026", program.historyFile()), triplets(100, '2') + "456789001");
  EXPECT_EQ(readIniValue("h", "2025", program.historyFile()), triplets(358, '1'));
  // Three draws, but a single replacement: they are gathered first and written together.
  EXPECT_EQ(counter.writes(), 1);
  auto kept = before;
  kept.insert("data/CPdata/3ddata.undo");  // the history as it was, for an undo
  EXPECT_EQ(folderEntries(), kept);        // temp.txt is gone
  EXPECT_GT(cancelAsked, 0);               // the window's cancel reaches every download
}

TEST_F(ResultsUpdateTest, YearRollOverTriesTheOldYearThenStartsTheNewOne) {
  writeHistory("2025=" + triplets(358, '1'));
  server.serve(pagePath("2026001"), resultsPage("123"));
  server.serve(pagePath("2026002"), resultsPage("321"));
  HistoryWriteCounter counter(program.cpdataFolder());

  const ResultsUpdateResult result = update(2026);

  // Nothing tells beforehand whether 2025 ended at 358, so 2025359 is tried first. Once that fails
  // the search moves to 2026001 and ends at 2026003.
  EXPECT_EQ(server.requests(),
            (std::vector<std::string>{pagePath("2025359"), pagePath("2026001"), pagePath("2026002"),
                                      pagePath("2026003")}));
  ASSERT_EQ(result.newRows.size(), 2u);
  EXPECT_EQ(result.newRows[0], makeDrawRecord("2026001", "123"));
  // Compared byte for byte, so the new year must come as its own line after the old one, with CR
  // LF.
  EXPECT_EQ(testing::readBytes(program.historyFile()),
            "[h]\r\n2025=" + triplets(358, '1') + "\r\n2026=123321\r\n");
  EXPECT_EQ(counter.writes(), 1);
  const DrawHistory reloaded = loadHistoryFile(program.historyFile());
  EXPECT_EQ(reloaded.latest(), makeDrawRecord("2026002", "321"));
}

// Goes through three years: 2024005, 2025003 and 2026002 are not served, so each ends its year.
// The four draws found in between still make one write.
TEST_F(ResultsUpdateTest, TheDrawsOfSeveralYearsAreOneWrite) {
  writeHistory("2024=" + triplets(3, '1'));
  server.serve(pagePath("2024004"), resultsPage("444"));
  server.serve(pagePath("2025001"), resultsPage("555"));
  server.serve(pagePath("2025002"), resultsPage("556"));
  server.serve(pagePath("2026001"), resultsPage("666"));
  HistoryWriteCounter counter(program.cpdataFolder());
  const ResultsUpdateResult result = update(2026);
  EXPECT_EQ(result.newRows.size(), 4u);
  EXPECT_EQ(counter.writes(), 1);
  EXPECT_EQ(readIniValue("h", "2025", program.historyFile()), "555556");
}

TEST_F(ResultsUpdateTest, NoNewDataIsToldAndChangesNothing) {
  writeHistory("2026=" + triplets(100, '2'));
  // The page exists but lacks the deadline, so it counts as an issue without a result and not as
  // an error.
  server.serve(pagePath("2026101"), resultsPage("456", /*withDeadline=*/false));
  const std::string history = testing::readBytes(program.historyFile());
  const auto before = folderEntries();

  const ResultsUpdateResult result = update(2026);

  EXPECT_FALSE(result.outcome.refused);
  EXPECT_EQ(result.outcome.message, kNoNewDataText);
  EXPECT_EQ(result.outcome.cue, SoundCue::None);
  EXPECT_TRUE(result.newRows.empty());
  EXPECT_EQ(testing::readBytes(program.historyFile()), history);
  // With nothing to write there is no undo file either, and the temporary download is gone.
  EXPECT_EQ(folderEntries(), before);
}

TEST_F(ResultsUpdateTest, AStalledPageEndsTheYearWithinItsTimeout) {
  writeHistory("2026=" + triplets(100, '2'));
  server.serve(pagePath("2026101"), resultsPage("456"));
  // The answer begins and then stops, so the download runs into the 300 ms limit. The number 789
  // must not turn up among the rows, while the draw found before it is kept.
  server.stallMidBody(pagePath("2026102"), resultsPage("789"));
  const ResultsUpdateResult result = update(2026);
  EXPECT_EQ(result.newRows, std::vector<DrawRecord>{makeDrawRecord("2026101", "456")});
  EXPECT_FALSE(std::filesystem::exists(program.downloadFile()));
}

TEST_F(ResultsUpdateTest, ACancelOnASilentSiteKeepsTheDrawsFoundAndWritesThemOnce) {
  writeHistory("2025=" + triplets(358, '1') + "\r\n2026=" + triplets(100, '2'));
  server.serve(pagePath("2026101"), resultsPage("456"));
  server.serve(pagePath("2026102"), resultsPage("789"));
  server.stallSilently(pagePath("2026103"));
  HistoryWriteCounter counter(program.cpdataFolder());
  std::vector<DrawRecord> found;

  ResultsUpdateOptions options;
  // A year past the history's, so that going on after the cancel would show up as a request for
  // 2027001.
  options.currentYear = 2027;
  options.hooks.limits.stallTimeout = 60s;  // only the cancel can end the wait
  // The user cancels once the silent page was asked for: the update is then
  // waiting on it.
  options.hooks.control.cancelled = [this] { return server.requests().size() >= 3; };
  options.onDrawFound = [&found](const DrawRecord& draw) { found.push_back(draw); };
  const ResultsUpdateResult result = runResultsUpdate(program, Settings::read(program), options);

  EXPECT_TRUE(result.cancelled);
  // A cancel is not a refusal: the draws found are reported and written as after a complete run.
  EXPECT_FALSE(result.outcome.refused);
  EXPECT_EQ(result.outcome.message, updateCancelledText(2));
  const std::vector<DrawRecord> expected{makeDrawRecord("2026101", "456"),
                                         makeDrawRecord("2026102", "789")};
  EXPECT_EQ(found, expected);
  EXPECT_EQ(result.newRows, expected);
  EXPECT_EQ(readIniValue("h", "2026", program.historyFile()), triplets(100, '2') + "456789");
  EXPECT_EQ(counter.writes(), 1);
  // 2027 was never tried.
  EXPECT_EQ(server.requests().size(), 3u);
  EXPECT_FALSE(std::filesystem::exists(program.downloadFile()));
}

TEST_F(ResultsUpdateTest, AYearStopsAfterItsMaximumOfDraws) {
  // An empty history starts with the current year's first issue; a site that
  // answers every address must not make the loop run on.
  writeHistory("");
  server.serveEverywhere(resultsPage("777"));
  const ResultsUpdateResult result = update(2026);
  // The bound for a year is 365, as the last issue below shows. Without it a server that answers
  // every address would keep the search in 2026 for ever.
  ASSERT_EQ(result.newRows.size(), static_cast<size_t>(kMaxDrawsPerYear));
  EXPECT_EQ(result.newRows.front().issue, "2026001");
  EXPECT_EQ(result.newRows.back().issue, "2026365");
  // Three digits for each of the 365 draws make 1095 characters.
  EXPECT_EQ(readIniValue("h", "2026", program.historyFile()).size(), 3u * kMaxDrawsPerYear);
}

TEST_F(ResultsUpdateTest, RefusalsSayWhyAndFetchNothing) {
  writeHistory("2026=" + triplets(100, '2'));
  {
    // Holds the folder lock as another run would. The braces matter: the lock must be given back
    // before the next update, or that one would be refused as busy and not for its address.
    const auto held = FolderLock::tryLock(program);
    ASSERT_TRUE(held);
    const ResultsUpdateResult busy = update(2026);
    EXPECT_TRUE(busy.outcome.refused);
    EXPECT_EQ(busy.outcome.message, kBusyText);
  }
  writeIniValue("s", "kjwz", "", program.settingsFile());
  const ResultsUpdateResult missing = update(2026);
  EXPECT_TRUE(missing.outcome.refused);
  EXPECT_NE(missing.outcome.message.find("kjwz"), std::string::npos);
  // An address with a scheme other than that of a web page is refused before anything is fetched.
  writeIniValue("s", "kjwz", "ftp://example.com", program.settingsFile());
  EXPECT_TRUE(update(2026).outcome.refused);
  // Covers all the refusals above: the lock and the address are checked before the first request.
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(ResultsUpdateTest, ASecondUpdateStartedDuringADownloadIsRefused) {
  // The command-line tool can start an update while the window's runs.
  writeHistory("2026=" + triplets(100, '2'));
  server.serve(pagePath("2026101"), resultsPage("456"));
  std::optional<ResultsUpdateResult> second;
  ResultsUpdateOptions options;
  options.currentYear = 2026;
  // This runs while the first update is downloading, so the second one starts in the middle of it
  // and must find the folder locked.
  options.hooks.control.cancelled = [&] {
    // The question is put many times; the check lets the second update start once.
    if (!second) {
      // The inner options have no cancel function of their own, so the inner run cannot call back
      // into this one.
      ResultsUpdateOptions inner;
      inner.currentYear = 2026;
      second = runResultsUpdate(program, Settings::read(program), inner);
    }
    return false;
  };
  const ResultsUpdateResult first = runResultsUpdate(program, Settings::read(program), options);
  ASSERT_TRUE(second);
  EXPECT_TRUE(second->outcome.refused);
  EXPECT_EQ(second->outcome.message, kBusyText);
  // The refused run leaves the first one undisturbed: its draw is returned and written.
  EXPECT_EQ(first.newRows.size(), 1u);
  EXPECT_EQ(readIniValue("h", "2026", program.historyFile()), triplets(100, '2') + "456");
}

TEST_F(ResultsUpdateTest, AFailedWriteIsReportedAndNoRowIsReturned) {
  // A folder stands where the file should be. The expected message says that it cannot be read,
  // and no row may be returned, since none has reached the disk.
  std::filesystem::create_directories(program.historyFile());  // cannot be replaced
  server.serve(pagePath("2026001"), resultsPage("123"));
  const ResultsUpdateResult result = update(2026);
  EXPECT_TRUE(result.outcome.refused);
  EXPECT_EQ(result.outcome.cue, SoundCue::Error);
  EXPECT_TRUE(result.newRows.empty());
  EXPECT_NE(result.outcome.message.find("无法读取"), std::string::npos);
}

TEST(ResultsPage, NumberIsReadAfterTheTwoLabels) {
  struct Case {
    std::string page;
    std::optional<std::string> number;
  };
  // These texts are not converted to GBK, so the function works on text that is already decoded.
  // The deadline label has to come first, and one character behind it is skipped: with no colon
  // there, the first character of the number label is lost and that label is no longer found.
  const std::vector<Case> cases{
      {"截止兑奖时间：x开奖号码：<b>1</b> 2\t3", std::nullopt},  // "：" is not a digit
      {"截止兑奖时间：x开奖号码<b>1</b> 2\t3", "123"},
      {"开奖号码123", std::nullopt},                    // no deadline
      {"截止兑奖时间：开奖号码12a", std::nullopt},      // not three digits
      {"截止兑奖时间：开奖号码1\r\n23", std::nullopt},  // split across lines
      {"截止兑奖时间：开奖号码1\n23", "123"},           // line feeds go
      {"开奖号码999截止兑奖时间：开奖号码456", "456"},  // after the deadline
      {"开奖号码999截止兑奖时间：123", std::nullopt},   // no label after the deadline
      {"截止兑奖时间开奖号码123",
       std::nullopt},  // the character after the deadline label is skipped
      {"截止兑奖时间x开奖号码123", "123"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    EXPECT_EQ(straightNumberOfPage(c.page), c.number);
  }
}

TEST(ResultsPage, DatacleardmRemovesTagsAndCutsAnUnclosedOne) {
  std::string text = "a<b>c<d";
  // The complete tag goes first, leaving ac<d; the open tag is then cut off with all that follows
  // it. The function changes its argument and also returns the result, so both are checked.
  EXPECT_EQ(datacleardm(text), "ac");
  EXPECT_EQ(text, "ac");
  // In the nested case the first tag is <a>, and removing both copies leaves xy<bz. The <b now has
  // no end, so the text is cut there and z is lost with it.
  for (const auto& [in, out] : std::vector<std::pair<std::string, std::string>>{
           {"<p>1</p><p>2</p>", "12"},
           {"x<a>y<b<a>z", "xy"},  // every copy of a tag goes first, then "<b" is unclosed
           {"no tags", "no tags"},
           {"", ""}}) {
    // The function edits the text it is given, and the table's entries are const.
    std::string copy = in;
    EXPECT_EQ(datacleardm(copy), out) << in;
  }
}

}  // namespace
}  // namespace tolvane
