/*
 * Viewing a slip file has to give back its text, colour ranges and plan values. Each test writes
 * the slip through SlipFolder and opens it with viewSlip, the second after optimiseSlips has made
 * a new slip from the first. Ranges are compared as offset, length and colour, and the offsets
 * come from searching the shown text.
 */
#include "slips/slip_view.h"

#include <gtest/gtest.h>

#include "slip_test_support.h"
#include "slips/slip_optimiser.h"
#include "text/rich_text_document.h"

namespace tolvane {
namespace {

TEST(SlipView, PatternSlipColoursAndPlanValues) {
  testing::SlipFolder slips;
  slips.writeSlip("2026299期●甲", {"456", "123"});
  const SlipView view = viewSlip(slips.folder, "2026299期●甲");
  ASSERT_TRUE(view.shown);
  EXPECT_EQ(view.outcome.cue, SoundCue::Ok);
  const RichTextDocument document(view.text);
  const size_t numbersStart = document.findAll("456").front();
  ASSERT_EQ(view.colours.size(), 2u);
  // The first range stops two characters short of the numbers, so those two belong to neither
  // range.
  EXPECT_EQ(view.colours[0], (ColouredRange{0, numbersStart - 2, 0x000000}));
  EXPECT_EQ(view.colours[1],
            (ColouredRange{numbersStart, document.length() - numbersStart, 0xFF0000}));
  EXPECT_EQ(view.countText, "2");
  EXPECT_EQ(view.prizeText, "1040");
  EXPECT_EQ(view.startIssue, "2026299");
  // The sorted list is separate from the text, where 456 stays first as written.
  EXPECT_EQ(view.sortedNumbers, (std::vector<std::string>{"123", "456"}));
}

TEST(SlipView, OptimisedSlipSourcesAreBlue) {
  testing::SlipFolder slips;
  slips.writeSlip("2026299期◎甲", {"012"});
  SlipList list({"2026299期◎甲"});
  list.checkAll();
  optimiseSlips(list, slips.folder, {"1-1", "2026299", testing::kTestAuthor});
  const SlipView view = viewSlip(slips.folder, "2026299期◎优选单-1");
  ASSERT_TRUE(view.shown);
  const RichTextDocument document(view.text);
  const size_t source = document.findAll("          ◎甲").front();
  ASSERT_EQ(view.colours.size(), 3u);
  // Ten spaces plus ◎甲 make 12, so lengths count characters and not bytes.
  EXPECT_EQ(view.colours[2], (ColouredRange{source, 12, 0x0000FF}));
  EXPECT_EQ(view.countText, "1");
  EXPECT_EQ(view.prizeText, "173");
}

TEST(SlipView, MissingFileAndUnsafeName) {
  testing::SlipFolder slips;
  SlipView view = viewSlip(slips.folder, "2026299期●无");
  EXPECT_FALSE(view.shown);
  EXPECT_EQ(view.outcome.cue, SoundCue::None);
  view = viewSlip(slips.folder, "../x");
  EXPECT_TRUE(view.outcome.refused);
}

}  // namespace
}  // namespace tolvane
