/*
 * Exercises the user, slip, check and verify commands on a program folder whose history ends with
 * issue 2 of the current year, so new slips are for issue 3. The user name is set before slips are
 * made; the snapshot file then carries their list, and check compares the listed slips with the
 * draws. Verify works on rows of statistics instead, saved in the snapshot or left by the last
 * stats run. Some tests write the snapshot or plant links by hand to bring about unusual states.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "calendar/calendar_date.h"
#include "cli/command_registry.h"
#include "files/ini_store.h"
#include "files/program_folder.h"
#include "files/text_file.h"
#include "slips/snapshot_file.h"
#include "support/cli_runner.h"
#include "support/file_fixtures.h"
#include "support/temp_folder.h"

namespace tolvane::cli {
namespace {

using testing::CliRun;
using testing::runCli;

// A fresh program folder with a short history whose latest issue is of the
// current year, so that slips are made for the next issue.
class SlipCli : public ::testing::Test {
 protected:
  SlipCli() {
    year_ = std::to_string(localToday().year);
    testing::writeBytes(folder_ / "data/CPdata/3ddata.h", "[h]\r\n" + year_ + "=123131\r\n");
  }

  CliRun run(std::vector<std::string> arguments) {
    return testing::runCliIn(folder_.path().string(), std::move(arguments));
  }
  // Meant for 1 to 99, which it pads to three digits: 3 gives "003" and 12 gives "012" behind the
  // year.
  std::string issue(int sequence) const {
    return year_ + (sequence < 10 ? "00" : "0") + std::to_string(sequence);
  }
  ProgramFolder folder() const { return ProgramFolder(folder_.path()); }

  testing::TempFolder folder_;
  std::string year_;
};

TEST_F(SlipCli, NeedsAUserName) {
  // Listing is refused until a name is set, and the message tells which command sets it.
  CliRun result = run({"slip", "list"});
  EXPECT_EQ(result.status, kExitFailure);
  EXPECT_NE(result.err.find("3dtolvane-cli user NAME"), std::string::npos);
  EXPECT_EQ(run({"user", ""}).status, kExitUsage);
  result = run({"user", "张三"});
  EXPECT_EQ(result.status, kExitOk);
  EXPECT_EQ(readIniValue("system", "user", folder().userFile()), "张三");
  EXPECT_EQ(run({"slip", "list"}).status, kExitOk);
}

TEST_F(SlipCli, MakeListShowAndKeepTheListInTheSnapshot) {
  run({"user", "张三"});
  const std::string name = issue(3) + "期●跨度→2";
  CliRun result = run({"slip", "make", "●跨度", "2"});
  ASSERT_EQ(result.status, kExitOk) << result.err;
  EXPECT_EQ(result.out, name + "\n");
  result = run({"slip", "compound", "13", "0123456789", "5"});
  ASSERT_EQ(result.status, kExitOk) << result.err;
  const std::string compound = issue(3) + "期●定位复式13-0123456789-5";
  EXPECT_EQ(result.out, compound + "\n");
  EXPECT_EQ(run({"slip", "list"}).out, name + "\n" + compound + "\n");
  EXPECT_EQ(readSnapshotFile(folder().snapshotFile()).slipNames,
            (std::vector<std::string>{name, compound}));
  result = run({"slip", "show", name});
  // 96 of the numbers 000 to 999 have a span (largest less smallest digit) of 2: the smallest
  // digit can be 0 to 7, with 12 arrangements for each. At 2 yuan a bet that is 192.
  EXPECT_NE(result.out.find("投注金额：96注×2元/注=192元\n投单制作：张三\n"), std::string::npos);

  // In turn: an unknown pattern, a span that digits cannot reach (9 is the largest), a compound of
  // all 1000 numbers, a letter among the digits, a path instead of a name, and a slip that is not
  // there.
  for (const auto& arguments : std::vector<std::vector<std::string>>{
           {"slip", "make", "●不存在", "1"},
           {"slip", "make", "●跨度", "10"},
           {"slip", "compound", "0123456789", "0123456789", "0123456789"},
           {"slip", "compound", "1x", "2", "3"},
           {"slip", "show", "../sz.ini"},
           {"slip", "show", "nothing"}}) {
    result = run(arguments);
    EXPECT_EQ(result.status, kExitFailure) << arguments[1];
    EXPECT_FALSE(result.err.empty());
  }
  EXPECT_EQ(run({"slip", "list"}).out, name + "\n" + compound + "\n");
  EXPECT_EQ(run({"slip", "make", "●跨度"}).status, kExitUsage);
  EXPECT_EQ(run({"slip", "bogus"}).status, kExitUsage);
}

TEST_F(SlipCli, OptimiseAndConvert) {
  run({"user", "张三"});
  const std::string span = issue(3) + "期●跨度→2";
  const std::string pair = issue(3) + "期◎对子→77";
  run({"slip", "make", "●跨度", "2"});
  run({"slip", "make", "◎对子", "77"});

  CliRun result = run({"slip", "optimise", "1-1", span});
  ASSERT_EQ(result.status, kExitOk) << result.err;
  EXPECT_EQ(result.out, issue(3) + "期●优选单-1\n");
  // The span slip is a straight one (●) and the pair slip a group one (◎); the two kinds cannot be
  // optimised together.
  result = run({"slip", "optimise", "1-1", span, pair});
  EXPECT_EQ(result.status, kExitFailure);
  EXPECT_NE(result.err.find("既有直选单，又有组选单"), std::string::npos);
  // With one slip chosen, 2-2 leaves no number, which is a failure and not an empty slip.
  result = run({"slip", "optimise", "2-2", span});
  EXPECT_EQ(result.status, kExitFailure);
  EXPECT_NE(result.err.find("对不起，没有号码符合您的 2-2 容错要求，请重新指定！"),
            std::string::npos);
  EXPECT_EQ(run({"slip", "optimise", "22", span}).status, kExitUsage);
  EXPECT_EQ(run({"slip", "optimise", "1-1", "not listed"}).status, kExitFailure);

  // Converting keeps the source slip: the list below still has the ◎ name, with the ● one added at
  // the end.
  result = run({"slip", "convert", "straight", pair});
  ASSERT_EQ(result.status, kExitOk) << result.err;
  EXPECT_EQ(result.out, issue(3) + "期●对子→77\n");
  EXPECT_EQ(run({"slip", "list"}).out,
            span + "\n" + pair + "\n" + issue(3) + "期●优选单-1\n" + issue(3) + "期●对子→77\n");

  // Back to group lands on the pattern slip's name: kept unless --replace.
  const std::string patternSlip = readWholeFile(folder().slipFile(pair));
  result = run({"slip", "convert", "group", issue(3) + "期●对子→77"});
  EXPECT_EQ(result.status, kExitFailure);
  EXPECT_NE(result.err.find("投注单“" + pair + "”已存在，要替换吗？"), std::string::npos)
      << result.err;
  EXPECT_EQ(readWholeFile(folder().slipFile(pair)), patternSlip);
  result = run({"slip", "convert", "group", issue(3) + "期●对子→77", "--replace"});
  ASSERT_EQ(result.status, kExitOk) << result.err;
  EXPECT_EQ(result.out, pair + "\n");
  // The name is the same but the bytes are not, which shows that --replace wrote the file anew.
  EXPECT_NE(readWholeFile(folder().slipFile(pair)), patternSlip);
}

// A link planted at the name a new slip will get, pointing out of the
// folder (at a file or at nothing): the slip is refused and nothing is
// written through the link.
TEST_F(SlipCli, ALinkPlantedAtANewSlipsNameIsNeverWrittenThrough) {
  if (!testing::symbolicLinksAvailable()) GTEST_SKIP() << "no symbolic links can be made here";
  run({"user", "张三"});
  const std::string pair = issue(3) + "期◎对子→77";
  ASSERT_EQ(run({"slip", "make", "◎对子", "77"}).status, kExitOk);
  const std::filesystem::path outside = folder_ / "outside.txt";
  struct Case {
    std::vector<std::string> command;
    std::string name;
    int status;  // a conversion tells of the slips it could not write and goes on
  };
  // The links are planted before the command runs, so the names here must match those the commands
  // will choose for issue 3.
  for (const Case& c :
       {Case{{"slip", "make", "●跨度", "5"}, issue(3) + "期●跨度→5", kExitFailure},
        Case{{"slip", "compound", "1", "2", "3"}, issue(3) + "期●定位复式1-2-3", kExitFailure},
        Case{{"slip", "convert", "straight", pair}, issue(3) + "期●对子→77", kExitOk}}) {
    // A dangling link needs a round of its own: an existence check follows the link and reports
    // nothing there, while opening the name for writing could create the target outside.
    for (const bool dangling : {false, true}) {
      std::filesystem::remove(outside);
      if (!dangling) testing::writeBytes(outside, "precious");
      const auto link = folder().slipFile(c.name);
      std::filesystem::create_symlink(outside, link);
      const CliRun result = run(c.command);
      const std::string what = c.name + (dangling ? " (dangling)" : "");
      EXPECT_EQ(result.status, c.status) << what;
      // Matters above all for the conversion, whose status is success: the text is then what tells
      // of the slip not written.
      EXPECT_NE(result.err.find("符号链接"), std::string::npos) << what << ": " << result.err;
      EXPECT_TRUE(std::filesystem::is_symlink(link)) << what;
      if (dangling) {
        EXPECT_FALSE(std::filesystem::exists(outside)) << what;
      } else {
        EXPECT_EQ(testing::readBytes(outside), "precious") << what;
      }
      // create_symlink fails if the name is taken, so the link has to go before the next round
      // plants its own.
      std::filesystem::remove(link);
    }
    // Without the link the same slip is made.
    EXPECT_EQ(run(c.command).status, kExitOk) << c.name;
  }
}

TEST_F(SlipCli, DeleteRemovesTheNamedSlipsAndTheirFiles) {
  run({"user", "张三"});
  const std::string span = issue(3) + "期●跨度→2";
  const std::string pair = issue(3) + "期◎对子→77";
  const std::string triple = issue(3) + "期●豹子→777";
  run({"slip", "make", "●跨度", "2"});
  run({"slip", "make", "◎对子", "77"});
  run({"slip", "make", "●豹子", "777"});

  // The first command mixes a listed slip with an unknown one, so a delete that worked name by
  // name would lose the good slip before it failed.
  for (const auto& arguments : std::vector<std::vector<std::string>>{
           {"slip", "delete", span, "not listed"}, {"slip", "delete", "../sz.ini"}}) {
    const CliRun refused = run(arguments);
    EXPECT_EQ(refused.status, kExitFailure) << arguments[3 - 1];
    EXPECT_FALSE(refused.err.empty());
  }
  // A refusal deletes nothing, not even the names that were fine.
  EXPECT_TRUE(std::filesystem::exists(folder().slipFile(span)));
  EXPECT_EQ(run({"slip", "delete"}).status, kExitUsage);

  const CliRun result = run({"slip", "delete", triple, span});
  ASSERT_EQ(result.status, kExitOk) << result.err;
  EXPECT_EQ(run({"slip", "list"}).out, pair + "\n");
  EXPECT_FALSE(std::filesystem::exists(folder().slipFile(span)));
  EXPECT_FALSE(std::filesystem::exists(folder().slipFile(triple)));
  EXPECT_TRUE(std::filesystem::exists(folder().slipFile(pair)));
}

TEST_F(SlipCli, CheckWritesTheReports) {
  // No user name is set yet, and the complaint is about the missing slips.
  CliRun result = run({"check"});
  EXPECT_EQ(result.status, kExitFailure);
  EXPECT_NE(result.err.find("你至少要生成一份投注单！"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder().reportTextFile()));

  run({"user", "张三"});
  run({"slip", "make", "●跨度", "2"});
  // The slip's issue is drawn: 131 has span 2.
  testing::writeBytes(folder_ / "data/CPdata/3ddata.h", "[h]\r\n" + year_ + "=123131131\r\n");
  result = run({"check"});
  ASSERT_EQ(result.status, kExitOk) << result.err;
  EXPECT_NE(result.out.find("命中直选：1个\n"), std::string::npos);
  EXPECT_NE(result.out.find("★直选投单：" + issue(3) + "期●跨度→2\n开奖号码：131，中奖直选：131\n"),
            std::string::npos);
  // The saved report has ◇ where the printed text has the count 1.
  EXPECT_NE(readWholeFile(folder().reportTextFile()).find("命中直选：◇个"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(folder().reportRtfFile()));
}

TEST_F(SlipCli, VerifyTheSavedRows) {
  Snapshot snapshot = emptySnapshot();
  // The draw 131 hits two of the three rows. Its span is 3 - 1 = 2, so the row with 3 misses; from
  // 123 to 131 only the middle digit changes between even and odd, in line with 010.
  snapshot.rows = {StatsRowCells{"", "●跨度", "2"}, StatsRowCells{"", "●跨度", "3"},
                   StatsRowCells{"", "●前比奇偶", "010"}};
  std::filesystem::create_directories(folder().slipFolder());
  ASSERT_TRUE(writeSnapshotFile(folder().snapshotFile(), snapshot));
  const CliRun result = run({"verify"});
  ASSERT_EQ(result.status, kExitOk) << result.err;
  // The hits keep their row numbers from the snapshot, 1 and 3, rather than being counted anew.
  EXPECT_EQ(result.out, "第" + issue(2) +
                            "期开奖号码：131\n当前共有3个组合，命中2个！\n  1: ●跨度 2\n" +
                            "  3: ●前比奇偶 010\n");
}

TEST_F(SlipCli, VerifyTheLastRunAfterTheStatsCommand) {
  ASSERT_EQ(run({"stats"}).status, kExitOk);
  const CliRun result = run({"verify", "--all"});
  ASSERT_EQ(result.status, kExitOk) << result.err;
  EXPECT_EQ(result.out.rfind("第" + issue(2) + "期开奖号码：131\n当前共有", 0), 0u);
  // One line per hit after the message.
  const size_t hitAt = result.out.find("命中");
  ASSERT_NE(hitAt, std::string::npos);
  // stoi stops at the first character that is no digit, so it takes just the number behind 命中.
  const int hits = std::stoi(result.out.substr(hitAt + std::string("命中").size()));
  EXPECT_GT(hits, 0);
  // Two lines of message and one per hit; the two hits of the saved rows above make four lines by
  // the same count.
  EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), hits + 2);
  EXPECT_EQ(run({"verify", "--bogus"}).status, kExitUsage);
}

TEST_F(SlipCli, UnsafeNamesFromTheSnapshotAreRefused) {
  run({"user", "张三"});
  Snapshot snapshot = emptySnapshot();
  // From the slip folder data/3d, two steps up lead to the program folder itself, where outside.t
  // is put below.
  snapshot.slipNames = {"../../outside"};
  std::filesystem::create_directories(folder().slipFolder());
  ASSERT_TRUE(writeSnapshotFile(folder().snapshotFile(), snapshot));
  testing::writeBytes(folder_ / "outside.t", "keep");
  CliRun result = run({"check"});
  EXPECT_EQ(result.status, kExitFailure);
  EXPECT_NE(result.err.find("操作被拒绝"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder().reportTextFile()));
  // The name is in the list this time, so being listed is not enough for a slip to be accepted.
  result = run({"slip", "optimise", "1-1", "../../outside"});
  EXPECT_EQ(result.status, kExitFailure);
  EXPECT_EQ(testing::readBytes(folder_ / "outside.t"), "keep");
}

}  // namespace
}  // namespace tolvane::cli
