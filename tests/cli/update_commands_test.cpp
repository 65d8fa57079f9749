/*
 * Runs update, add, import, export and upgrade against a temporary program folder and a loopback
 * HTTP server. Each test starts from a history of two draws in the current year, sets the source
 * addresses it needs in the settings file and serves pages before it runs a command. It then
 * compares exit status and printed text, and often reads the history file back to see what was
 * stored. Refused commands must leave that file as it was.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "calendar/calendar_date.h"
#include "cli/command_registry.h"
#include "files/gbk_text.h"
#include "files/ini_store.h"
#include "history/history_file.h"
#include "support/archive_maker.h"
#include "support/cli_runner.h"
#include "support/draw_generator.h"
#include "support/file_fixtures.h"
#include "support/loopback_http_server.h"
#include "support/results_sources_stand_in.h"
#include "support/temp_folder.h"

namespace tolvane::cli {
namespace {

// The command looks up to the clock's year, so the fixture lives in it.
std::string thisYear() { return std::to_string(localToday().year); }

using testing::CliRun;

// A fresh folder and server for each test. The helpers write to the folder that run() hands to the
// command line, so a setting takes effect with the next run.
class UpdateCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ProgramFolder(folder.path()).createDataFolders();
    // Two draws of three digits, 001 = 123 and 002 = 456, which makes 003 the next issue for the
    // tests below.
    testing::writeBytes(folder / "data/CPdata/3ddata.h", "[h]\r\n" + thisYear() + "=123456\r\n");
    // The results site alone unless a test turns the public sources on: no
    // test reaches for their real addresses.
    setting("gfjk", "");
    setting("lswj", "");
  }
  CliRun run(std::vector<std::string> arguments) {
    return testing::runCliIn(folder.path().string(), std::move(arguments));
  }
  // Saves one key in section s of the settings file. An empty value stands for a source that is
  // turned off.
  void setting(const std::string& key, const std::string& value) {
    writeIniValue("s", key, value, folder / "data/3d/sz.ini");
  }

  testing::TempFolder folder;
  testing::LoopbackHttpServer server;
};

TEST_F(UpdateCommandsTest, UpdateWithoutNewDrawsSaysSoAndSucceeds) {
  // The server has no page for the issue asked for, which update reports as no new data and not as
  // a failure.
  setting("kjwz", server.base());
  const CliRun result = run({"update"});
  EXPECT_EQ(result.status, kExitOk);
  EXPECT_EQ(result.out, "中国福利彩票3D还没有最新数据，请稍候再试！\n");
  // The history ends at 002, so the first page requested must be that of 003.
  EXPECT_EQ(server.requests().front(), "/kaijiang/3d/" + thisYear() + "003.html");
}

TEST_F(UpdateCommandsTest, UpdatePrintsTheNewDraws) {
  setting("kjwz", server.base());
  server.serve("/kaijiang/3d/" + thisYear() + "003.html",
               utf8ToGbk("<p>截止兑奖时间：2026-03-01</p><p>开奖号码：</p><b>5 2 1</b>"));
  // The colon after the number label is not a digit: the page holds no number.
  CliRun result = run({"update"});
  EXPECT_EQ(result.out, "中国福利彩票3D还没有最新数据，请稍候再试！\n");
  // Serving the same path again replaces the page. Only the colon after the number label is gone,
  // and now 5 2 1 is read as 521, printed with its digits sorted as 125.
  server.serve("/kaijiang/3d/" + thisYear() + "003.html",
               utf8ToGbk("<p>截止兑奖时间：2026-03-01</p><p>开奖号码</p><b>5 2 1</b>"));
  result = run({"update"});
  EXPECT_EQ(result.status, kExitOk);
  EXPECT_TRUE(result.out.starts_with(thisYear() + "003 521 125\n")) << result.out;
  // The new draw is appended to the year's digits: 123456 and 521 give 123456521.
  EXPECT_EQ(readIniValue("h", thisYear(), folder / "data/CPdata/3ddata.h"), "123456521");
}

TEST_F(UpdateCommandsTest, UpdateWithoutAnySourceNamesTheKeys) {
  const CliRun result = run({"update"});
  EXPECT_EQ(result.status, kExitFailure);
  // With all three addresses empty the message has to name each key the user could fill in.
  for (const char* key : {"gfjk", "lswj", "kjwz"})
    EXPECT_NE(result.err.find(key), std::string::npos) << key;
}

// A history 45 draws behind and the two public sources on a loopback
// stand-in: the draws and the report are printed; a disagreement ends with
// exit status 1 after the draws before it.
TEST_F(UpdateCommandsTest, UpdateReadsThePublicSourcesAndStopsWhereTheyDisagree) {
  testing::ResultsSourcesStandIn stand(server);
  setting("gfjk", stand.officialAddress());
  setting("lswj", stand.archiveAddress());
  testing::DrawGeneratorOptions options;
  // Two draws already in the history and 45 new ones.
  options.count = 47;
  options.firstYear = localToday().year;
  std::vector<DrawRecord> draws = testing::generateHistory(options).draws();
  // The first two generated draws are replaced by those the fixture stored, so that the sources
  // continue the same history.
  draws[0] = makeDrawRecord(thisYear() + "001", "123");
  draws[1] = makeDrawRecord(thisYear() + "002", "456");
  // The first issue the history lacks, as a number: for 2026 it is 2026 * 1000 + 3 = 2026003.
  const uint32_t next = static_cast<uint32_t>(localToday().year) * 1000 + 3;
  // The official source gets only the new draws, from the third on, while the archive below gets
  // the whole list.
  stand.serveOfficial({draws.begin() + 2, draws.end()}, next);
  std::vector<DrawRecord> archive = draws;
  // Makes the last archived draw differ for certain: it becomes 000, or 001 if it was 000 already.
  archive[46].straight = archive[46].straight == "000" ? "001" : "000";
  stand.serveArchive(archive);

  CliRun result = run({"update"});
  EXPECT_EQ(result.status, kExitFailure);
  std::string printed;
  // Indexes 2 to 45 are the 44 draws both sources agree on. Index 46, where they differ, must not
  // be printed.
  for (size_t i = 2; i < 46; ++i)
    printed += draws[i].issue + " " + draws[i].straight + " " + draws[i].group + "\n";
  EXPECT_EQ(result.out, printed);
  EXPECT_EQ(result.err, "3dtolvane-cli: 新增 44 期：两个来源一致 44 期。\n" + draws[46].issue +
                            "期：官方接口为" + draws[46].straight + "，历史文件为" +
                            archive[46].straight + "，两者不同，更新停在" + draws[45].issue +
                            "期。\n");

  // The archive is corrected and the official source now starts at the one draw still open: issue
  // 003 plus 44 is 047, index 46 of the list.
  stand.serveArchive(draws);
  stand.serveOfficial({draws.begin() + 46, draws.end()}, next + 44);
  result = run({"update"});
  EXPECT_EQ(result.status, kExitOk);
  EXPECT_EQ(result.out, draws[46].issue + " " + draws[46].straight + " " + draws[46].group +
                            "\n新增 1 期：两个来源一致 1 期。\n");
  // The first run failed at the end but its 44 draws were stored, so one more draw completes the
  // history.
  EXPECT_EQ(loadHistoryFile(folder / "data/CPdata/3ddata.h").draws(), draws);
}

TEST_F(UpdateCommandsTest, AddAppendsOrRefuses) {
  CliRun result = run({"add", thisYear() + "003 908"});
  EXPECT_EQ(result.status, kExitOk);
  // The third column is the same number with its digits in ascending order: 908 becomes 089.
  EXPECT_EQ(result.out, thisYear() + "003 908 089\n");
  // A number of two digits, a letter inside the number, and the letter O in place of a zero in the
  // issue.
  for (const std::string answer : {"2026004 98", "2026004 9x8", "2026O04 908"}) {
    result = run({"add", answer});
    EXPECT_EQ(result.status, kExitFailure) << answer;
    EXPECT_FALSE(result.err.empty());
  }
  // Only the first add has left a trace; the refused ones wrote nothing.
  EXPECT_EQ(readIniValue("h", thisYear(), folder / "data/CPdata/3ddata.h"), "123456908");
  EXPECT_EQ(run({"add"}).status, kExitUsage);
}

TEST_F(UpdateCommandsTest, ImportTakesACleanFileAndAFileWithBadLinesOnlyWithYes) {
  const std::string y = thisYear();
  // The digits stand in three columns of their own here and must be joined: 7,8,9 is the number
  // 789.
  testing::writeBytes(folder / "clean.csv",
                      "issue,number\r\n" + y + "003,7,8,9\r\n" + y + "004,0,1,2\r\n");
  CliRun result = run({"import", (folder / "clean.csv").string()});
  EXPECT_EQ(result.status, kExitOk) << result.err;
  EXPECT_NE(result.out.find(y + "003 789 789\n" + y + "004 012 012\n"), std::string::npos)
      << result.out;
  EXPECT_EQ(readIniValue("h", y, folder / "data/CPdata/3ddata.h"), "123456789012");

  // One good draw followed by a line that holds none.
  testing::writeBytes(folder / "mixed.txt", y + "005 555\nnot a draw\n");
  result = run({"import", (folder / "mixed.txt").string()});
  EXPECT_EQ(result.status, kExitFailure);
  EXPECT_NE(result.err.find("--yes"), std::string::npos);
  // The good line is held back too until --yes is given, so the file is not imported in part
  // unasked.
  EXPECT_EQ(readIniValue("h", y, folder / "data/CPdata/3ddata.h"), "123456789012");
  result = run({"import", (folder / "mixed.txt").string(), "--yes"});
  EXPECT_EQ(result.status, kExitOk) << result.err;
  EXPECT_EQ(readIniValue("h", y, folder / "data/CPdata/3ddata.h"), "123456789012555");

  EXPECT_EQ(run({"import"}).status, kExitUsage);
  EXPECT_EQ(run({"import", (folder / "missing.txt").string()}).status, kExitFailure);
}

TEST_F(UpdateCommandsTest, ImportRejectsBothNumbersOfAnIssueTheFileGivesTwiceEvenWithYes) {
  const std::string y = thisYear();
  // Issue 003 has two numbers, and both lines count as conflicts. That leaves 003 as a gap, so 004
  // is not imported after it, and even with --yes the result is 0 new draws.
  testing::writeBytes(folder / "twice.txt", y + "003 123\n" + y + "003 456\n" + y + "004 777\n");
  CliRun result = run({"import", (folder / "twice.txt").string(), "--yes"});
  EXPECT_NE(result.out.find("新增 0 期，已有 0 期，冲突 2 期，无法识别 0 行，缺期后未导入 1 期。"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find(y + "003期在文件中有两个不同的号码，视同缺期"), std::string::npos);
  EXPECT_EQ(result.status, kExitFailure);
  EXPECT_EQ(readIniValue("h", y, folder / "data/CPdata/3ddata.h"), "123456");
}

TEST_F(UpdateCommandsTest, ImportEscapesWhatItEchoesAndEndsLinesAtALoneCr) {
  const std::string y = thisYear();
  // The length 6 is needed because the text contains a NUL: x, NUL, ESC, [, 2 and J. Built without
  // it, the string would end after the x.
  testing::writeBytes(folder / "cr.txt",
                      y + "003 789\r" + std::string("x\0\x1b[2J", 6) + "\r" + y + "004 012\r");
  const CliRun result = run({"import", (folder / "cr.txt").string(), "--yes"});
  EXPECT_EQ(result.status, kExitOk) << result.err;
  EXPECT_NE(result.out.find("第2行无法识别：“x\\x00\\x1B[2J”"), std::string::npos) << result.out;
  // Neither control byte may reach the output raw, since ESC [2J would clear the user's terminal.
  // The escaped form is checked above.
  EXPECT_EQ(result.out.find('\0'), std::string::npos);
  EXPECT_EQ(result.out.find('\x1b'), std::string::npos);
  EXPECT_EQ(readIniValue("h", y, folder / "data/CPdata/3ddata.h"), "123456789012");
}

TEST_F(UpdateCommandsTest, ImportRefusesAHugeFileWithoutReadingIt) {
  const auto huge = folder / "huge.csv";
  testing::writeBytes(huge, "x");
  // Growing the file sets its size without writing 50 MB of content from the test.
  std::filesystem::resize_file(huge, 50u * 1024 * 1024);
  const CliRun result = run({"import", huge.string()});
  EXPECT_EQ(result.status, kExitFailure);
  // The size alone decides: the message gives 50 MB against the limit of 16 MB and says nothing
  // about lines.
  EXPECT_EQ(result.err,
            "3dtolvane-cli: 文件太大（50 MB），超过导入的上限 16 MB，不像开奖数据文件，未导入。\n");
}

TEST_F(UpdateCommandsTest, AnExportImportsBackUnchanged) {
  const auto exported = folder / "export.csv";
  CliRun result = run({"export", exported.string()});
  ASSERT_EQ(result.status, kExitOk) << result.err;
  EXPECT_EQ(result.out, "已导出 2 期开奖数据。\n");
  const std::string y = thisYear();
  // The export starts with the UTF-8 byte order mark, then a header, and ends its lines with CR
  // LF.
  EXPECT_EQ(testing::readBytes(exported),
            "\xEF\xBB\xBF期号,开奖号码\r\n" + y + "001,123\r\n" + y + "002,456\r\n");

  // Kept to show that importing draws the history already has leaves the file the same byte for
  // byte.
  const std::string before = testing::readBytes(folder / "data/CPdata/3ddata.h");
  result = run({"import", exported.string()});
  EXPECT_EQ(result.status, kExitOk) << result.err;
  EXPECT_NE(result.out.find("新增 0 期，已有 2 期，冲突 0 期，无法识别 0 行。\n"
                            "期号取自“期号”列，号码取自“开奖号码”列，其余列未用（“开奖号码”列与"
                            "历史数据相符 2 期（共可核对 2 期））。"),
            std::string::npos)
      << result.out;
  EXPECT_EQ(testing::readBytes(folder / "data/CPdata/3ddata.h"), before);

  // Into an empty history: the same draws.
  testing::writeBytes(folder / "data/CPdata/3ddata.h", "[h]\r\n");
  result = run({"import", exported.string()});
  EXPECT_EQ(result.status, kExitOk) << result.err;
  EXPECT_EQ(readIniValue("h", y, folder / "data/CPdata/3ddata.h"), "123456");
  EXPECT_EQ(run({"export"}).status, kExitUsage);
}

TEST_F(UpdateCommandsTest, UpgradeReportsTheNewestVersionOrWhatIsMissing) {
  // Each run gets one step further: first no address is set, then the address has no package, then
  // the package is there but gxkey is not set.
  CliRun result = run({"upgrade"});
  EXPECT_EQ(result.status, kExitFailure);
  EXPECT_NE(result.err.find("rjwz"), std::string::npos);

  setting("rjwz", server.base());
  result = run({"upgrade"});
  EXPECT_EQ(result.status, kExitFailure);
  EXPECT_EQ(result.err, "3dtolvane-cli: 对不起，不能接收到网络数据，请稍候再试！\n");

  server.serve("/soft/gx.rar",
               testing::makeArchive(testing::ArchiveKind::Zip,
                                    {{"temp.ini", utf8ToGbk("[更新]\r\n3DTolvane=9.9.9.9\r\n")}}));
  result = run({"upgrade"});
  EXPECT_EQ(result.status, kExitFailure);
  EXPECT_NE(result.err.find("gxkey"), std::string::npos);
  // Without the key the upgrade must stop before it starts anything.
  EXPECT_EQ(result.out.find("starting"), std::string::npos);
}

}  // namespace
}  // namespace tolvane::cli
