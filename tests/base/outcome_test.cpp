/*
 * Pins down how success and refusal are reported: an Outcome carries a message and a sound cue,
 * and a Result holds either a value or such an Outcome. Both test true on success, so callers can
 * branch on them directly. A refusal can pass from an Outcome into a Result of another type
 * without losing its details.
 */
#include "base/outcome.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tolvane {
namespace {

TEST(Outcome, ARefusalCarriesItsTextAndTheErrorCue) {
  const Outcome refused = Outcome::refusal("不行！");
  EXPECT_TRUE(refused.refused);
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.message, "不行！");
  EXPECT_EQ(refused.cue, SoundCue::Error);

  // Done, with or without a cue, is no refusal and says nothing by itself.
  for (const Outcome& done : {Outcome{}, Outcome::ok(), Outcome::done(SoundCue::Found)}) {
    EXPECT_FALSE(done.refused);
    EXPECT_TRUE(done);
    EXPECT_TRUE(done.message.empty());
  }
  EXPECT_EQ(Outcome::ok().cue, SoundCue::Ok);
  EXPECT_EQ(Outcome{}.cue, SoundCue::None);
}

TEST(Result, HoldsAValueOrTheRefusalInItsPlace) {
  const Result<int> value = 7;
  // Asserted, not merely expected, because the next line reads the value and there must be one.
  ASSERT_TRUE(value.ok());
  EXPECT_EQ(*value, 7);
  EXPECT_FALSE(value.outcome().refused);
  EXPECT_EQ(value.message(), "");
  EXPECT_EQ(value.valueOr(0), 7);

  const Result<int> refused = Result<int>::refused("没有数据！");
  ASSERT_FALSE(refused.ok());
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.message(), "没有数据！");
  EXPECT_EQ(refused.outcome().cue, SoundCue::Error);
  EXPECT_EQ(refused.valueOr(-1), -1);

  // A refusal made elsewhere keeps its own cue and text.
  Outcome quiet = Outcome::refusal("长度不对");
  // Changing the cue from the default Error shows that the conversion below copies the refusal
  // instead of building a new one.
  quiet.cue = SoundCue::None;
  const Result<std::string> passed = quiet;
  ASSERT_FALSE(passed.ok());
  EXPECT_EQ(passed.outcome().cue, SoundCue::None);
  EXPECT_EQ(passed.message(), "长度不对");
}

TEST(Result, AMoveOnlyValueIsMovedOut) {
  Result<std::unique_ptr<int>> owned = std::make_unique<int>(3);
  ASSERT_TRUE(owned.ok());
  EXPECT_EQ(**owned, 3);
  // The move is needed: a unique_ptr cannot be copied, so the value can leave the Result only when
  // that is an rvalue.
  const std::unique_ptr<int> taken = std::move(owned).value();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(*taken, 3);
}

}  // namespace
}  // namespace tolvane
