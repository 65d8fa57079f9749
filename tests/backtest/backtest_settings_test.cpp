/*
 * Saves backtest plans and the panel's size through Settings and reads them back from a settings
 * file in a temporary folder. A plan has its own section, hc, with one key for each field, while
 * the size is a single value in section s. Tests that check a saved plan open a second Settings on
 * the same folder, so what they compare has been through the disk. The file's text is compared as
 * well, which fixes the order of the keys.
 */
#include "backtest/backtest_settings.h"

#include <gtest/gtest.h>

#include "files/program_folder.h"
#include "files/text_file.h"
#include "support/temp_folder.h"

namespace tolvane {
namespace {

// folder is built from temp.path(), so temp has to be declared first. The constructor makes the
// data folders before a test writes or saves the settings file.
struct Folder {
  testing::TempFolder temp;
  ProgramFolder folder{temp.path()};
  Folder() { EXPECT_TRUE(folder.createDataFolders()); }
  Settings settings() const { return Settings::read(folder); }
  // The file as text: on disk it is GBK.
  std::string file() const { return readWholeFile(folder.settingsFile()); }
  // ASSERT_TRUE needs a function returning void, and its failure leaves only this function; the
  // calling test goes on.
  void write(std::string_view text) const {
    ASSERT_TRUE(writeTextFileAtomically(folder.settingsFile(), text));
  }
};

BacktestPlan topPlan() {
  BacktestPlan plan;
  plan.rule.form = SelectionForm::TopDue;
  plan.rule.top = 12;
  plan.omissionCount = 3;
  plan.range.last = 500;
  return plan;
}

TEST(BacktestSettings, PlanIsSavedKeyByKeyAndLoadedBack) {
  Folder at;
  Settings settings = at.settings();
  EXPECT_EQ(loadBacktestPlan(settings).valueOr({}), BacktestPlan{});
  // valueOr gives the default plan on an error too, so ok() is needed to tell settings without a
  // plan from a refused one.
  ASSERT_TRUE(loadBacktestPlan(settings).ok());
  const BacktestPlan plan = topPlan();
  ASSERT_TRUE(saveBacktestPlan(settings, plan));
  EXPECT_EQ(at.file(),
            "[hc]\r\nform=top\r\nt=3\r\nmultiple=1\r\nprice=2\r\nlast=500\r\nfrom=\r\nto=\r\n"
            "items=\r\noptimise=\r\ntop=12\r\nfamily=\r\ncolumn=due\r\nmin=0\r\n");
  Settings again = at.settings();
  const Result<BacktestPlan> loaded = loadBacktestPlan(again);
  ASSERT_TRUE(loaded.ok()) << loaded.message();
  EXPECT_EQ(*loaded, plan);
}

// What the player types goes into one key each: a ";" or "=" stays text,
// a line break cannot start a key or a section of its own.
TEST(BacktestSettings, TypedTextInjectsNothing) {
  Folder at;
  BacktestPlan plan = topPlan();
  // If the family were split at its separators, top could come back as 99 instead of 12. The
  // malformed issue numbers are also kept as typed: loading does not judge them.
  plan.rule.family = "●位码;top=99;form=threshold=x";
  plan.range.from = "2025;001";
  plan.range.to = "to=2025200";
  {
    Settings settings = at.settings();
    ASSERT_TRUE(saveBacktestPlan(settings, plan));
  }
  Settings settings = at.settings();
  const Result<BacktestPlan> loaded = loadBacktestPlan(settings);
  ASSERT_TRUE(loaded.ok()) << loaded.message();
  EXPECT_EQ(*loaded, plan);

  // Only the line breaks are dropped; the rest runs together on the family line, where [s] opens
  // no section.
  plan.rule.family = "●位码\r\n[s]\r\ntop=99\n";
  ASSERT_TRUE(saveBacktestPlan(settings, plan));
  const std::string file = at.file();
  EXPECT_NE(file.find("\r\nfamily=●位码[s]top=99\r\n"), std::string::npos) << file;
  EXPECT_EQ(file.find("[s]\r\n"), std::string::npos) << file;
  Settings reread = at.settings();
  const Result<BacktestPlan> stripped = loadBacktestPlan(reread);
  ASSERT_TRUE(stripped.ok()) << stripped.message();
  EXPECT_EQ(stripped->rule.top, 12);
  EXPECT_EQ(stripped->rule.family, "●位码[s]top=99");
}

// A plan kept the old way, one "hc" value of section "s", is read once and
// moved into its own section; the other settings stay as they were.
TEST(BacktestSettings, OldPlanValueIsMovedOnce) {
  Folder at;
  // kx and t3 stand on either side of the old value, to show that taking it out leaves its
  // neighbours alone.
  at.write(
      "[s]\r\nkx=5\r\nhc=form=items;t=2;multiple=3;price=2;last=120;from=;to=;"
      "items=●跨度|●豹子;optimise=1-2;top=10;family=;column=due;min=0\r\n"
      "t3=4\r\n");
  Settings settings = at.settings();
  const Result<BacktestPlan> loaded = loadBacktestPlan(settings);
  ASSERT_TRUE(loaded.ok()) << loaded.message();
  BacktestPlan expected;
  expected.omissionCount = 2;
  expected.multiple = 3;
  expected.range.last = 120;
  expected.rule.items = {"●跨度", "●豹子"};
  expected.rule.optimise = OptimiseRange{1, 2};
  EXPECT_EQ(*loaded, expected);
  EXPECT_EQ(at.file(),
            "[s]\r\nkx=5\r\nt3=4\r\n[hc]\r\nform=items\r\nt=2\r\nmultiple=3\r\nprice=2\r\n"
            "last=120\r\nfrom=\r\nto=\r\nitems=●跨度|●豹子\r\noptimise=1-2\r\ntop=10\r\n"
            "family=\r\ncolumn=due\r\nmin=0\r\n");
  // The old value is gone from the file by now, so this plan can only come from the new section.
  Settings reread = at.settings();
  EXPECT_EQ(loadBacktestPlan(reread).valueOr({}), expected);

  // An old value that cannot be read is refused and left for the player.
  const std::string damaged = "[s]\r\nhc=form=sometimes\r\n";
  at.write(damaged);
  Settings old = at.settings();
  // A refused load must leave the file unchanged, or the player's old value would be lost.
  const Result<BacktestPlan> refused = loadBacktestPlan(old);
  EXPECT_FALSE(refused.ok());
  EXPECT_NE(refused.message().find("form=sometimes"), std::string::npos) << refused.message();
  EXPECT_EQ(at.file(), damaged);
}

TEST(BacktestSettings, MalformedFieldRefusesThePlan) {
  Folder at;
  at.write("[hc]\r\nform=top\r\ntop=many\r\n");
  Settings settings = at.settings();
  const Result<BacktestPlan> loaded = loadBacktestPlan(settings);
  EXPECT_FALSE(loaded.ok());
  EXPECT_NE(loaded.message().find("top=many"), std::string::npos) << loaded.message();
}

TEST(BacktestSettings, PanelSizeIsKeptInTheSettings) {
  Folder at;
  Settings settings = at.settings();
  EXPECT_FALSE(loadBacktestPanelSize(settings));
  ASSERT_TRUE(saveBacktestPanelSize(settings, {16500, 12000}));
  EXPECT_EQ(at.file(), "[s]\r\nhcck=16500|12000\r\n");
  EXPECT_EQ(loadBacktestPanelSize(at.settings()), (PanelSizeTwips{16500, 12000}));
  // A size is exactly two positive whole numbers; with a zero, a negative, letters, or a missing
  // or third number, no size is given at all, not even the half that could be read.
  for (const char* damaged : {"0|12000", "16500", "a|b", "-5|7", "16500|12000|3"}) {
    SCOPED_TRACE(damaged);
    at.write("[s]\r\nhcck=" + std::string(damaged) + "\r\n");
    EXPECT_FALSE(loadBacktestPanelSize(at.settings()));
  }
}

}  // namespace
}  // namespace tolvane
