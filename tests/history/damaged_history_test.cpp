// A history file that is not year lines of digits is damaged: every reader
// refuses it with the line that is wrong, no command writes to it, and it
// costs no time or memory in proportion to its damage.
#include <gtest/gtest.h>

#include "cli/command_registry.h"
#include "files/utf8_text.h"
#include "history/history_file.h"
#include "support/cli_runner.h"
#include "support/file_fixtures.h"
#include "support/temp_folder.h"

namespace tolvane {
namespace {

using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

TEST(DamagedHistory, ParsingRefusesWithTheLine) {
  const struct {
    const char* name;
    std::string file;
    const char* message;  // "" for a sound file
  } cases[] = {
      {"Sound", "[h]\r\n2025=123\r\n\r\n2026=\r\n2027=999\r\n", ""},
      {"DigitsNotTriplets", "[h]\r\n2025=123\r\n2026=1234\r\n",
       "第3行“2026=1234”的号码位数不是3的倍数"},
      {"YearTwice", "[s]\r\n[h]\r\n2026=123\r\n2026=456\r\n",
       "第4行“2026=456”与第3行是同一年份（2026）"},
      {"NoDrawSection", "[s]\r\nkjwz=x\r\n2026=123\r\n", "其中没有[h]节"},
      {"HashYear", "[h]\r\n2025=123\r\n####=456\r\n", "第3行“####=456”"},
      {"SlashYear", "[s]\r\nk=1\r\n[h]\r\n2025=123\r\n/026=456", "第5行“/026=456”"},
      {"ShortLine", "[h]\r\n20\r\n", "第2行“20”"},
      {"LetterInNumbers", "[h]\r\n2025=12a456\r\n", "第2行"},
      {"ControlCharacterShown", "[h]\r\n2025=1\x01\r\n", "第2行“2025=1?”"},
      {"Junk", "[h]\r\n" + std::string(200, 'x') + "\r\n",
       "第2行“xxxxxxxxxxxxxxxxxxxx…”不是“年份=开奖号码”"},
      {"TooManyDraws", "[h]\r\n2026=" + std::string(3000, '1') + "\r\n", "一年超过999期"},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    writeBytes(folder / "3ddata.h", c.file);
    const HistoryFileRead read = readHistoryFile(folder / "3ddata.h");
    if (*c.message == '\0') {
      EXPECT_TRUE(read.ok()) << c.name << ": " << read.failure;
      EXPECT_EQ(read.history.count(), 2u) << c.name;
      continue;
    }
    EXPECT_TRUE(read.damaged) << c.name;
    EXPECT_TRUE(read.history.empty()) << c.name;
    EXPECT_EQ(read.failure.rfind("历史数据文件已损坏：", 0), 0u) << c.name << ": " << read.failure;
    EXPECT_NE(read.failure.find(c.message), std::string::npos) << c.name << ": " << read.failure;
    EXPECT_TRUE(isValidUtf8(read.failure)) << c.name;
  }
}

TEST(DamagedHistory, NothingIsAppendedToADamagedFile) {
  TempFolder folder;
  const std::string damaged = "[h]\r\n2025=123\r\n####=456\r\n";
  writeBytes(folder / "3ddata.h", damaged);
  const WriteResult written = appendDraws(folder / "3ddata.h", "2026", "789");
  EXPECT_FALSE(written);
  EXPECT_NE(written.message().find("第3行"), std::string::npos) << written.message();
  EXPECT_EQ(readBytes(folder / "3ddata.h"), damaged);
}

// The commands that read the history refuse instead of ending the program
// (import used to throw from the year of the latest draw).
TEST(DamagedHistory, CommandsRefuse) {
  for (const char* lastLine : {"####=456", "/026=456", "xxxxxxxxx"}) {
    TempFolder folder;
    writeBytes(folder / "data/CPdata/3ddata.h",
               std::string("[h]\r\n2025=123\r\n") + lastLine + "\r\n");
    writeBytes(folder / "draws.txt", "2026001 123\n");
    for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
             {"history"},
             {"stats", "--t", "2"},
             {"item", "●豹子"},
             {"import", (folder / "draws.txt").string(), "--yes"}}) {
      const testing::CliRun run = testing::runCliIn(folder.path().string(), command);
      EXPECT_EQ(run.status, cli::kExitFailure) << command[0] << " " << lastLine;
      EXPECT_NE(run.err.find("历史数据文件已损坏：第3行"), std::string::npos)
          << command[0] << ": " << run.err;
    }
    EXPECT_EQ(readBytes(folder / "data/CPdata/3ddata.h"),
              std::string("[h]\r\n2025=123\r\n") + lastLine + "\r\n");
  }
}

}  // namespace
}  // namespace tolvane
