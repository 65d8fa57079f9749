/*
 * Draws random digit orders and keeps them in the program settings, either replacing the whole set
 * or filling gaps. Each operation that writes seeds one generator and uses it for its new values
 * inside a single settings change. Callers learn of a failed write from the returned result.
 */
#include "stats/random_regrouping.h"

#include <algorithm>
#include <array>

#include "files/program_settings.h"

namespace tolvane {
namespace {

std::mt19937_64 seededGenerator() {
  std::random_device device;
  // Eight words feed the seed sequence because a single 32-bit word could reach at most 2^32
  // starting states.
  std::array<std::random_device::result_type, 8> entropy{};
  for (auto& word : entropy) word = device();
  std::seed_seq seed(entropy.begin(), entropy.end());
  return std::mt19937_64(seed);
}

}  // namespace

std::string makeRandomGrouping(std::mt19937_64& generator) {
  std::string value;
  for (int position = 0; position < 3; ++position) {
    if (position > 0) value += '-';
    std::string order = "0123456789";
    std::shuffle(order.begin(), order.end(), generator);
    value += order;
  }
  return value;
}

WriteResult writeRandomRegrouping(Settings& settings) {
  auto generator = seededGenerator();
  // One write for all ten: a crash in between must not leave a mix of old
  // and new groupings.
  return settings.change(SettingsFileId::Program, [&](SettingsEdit& edit) {
    for (size_t r = 1; r <= kRandomGroupingCount; ++r)
      edit.set(randomGroupingKey(r), makeRandomGrouping(generator));
  });
}

Outcome regroupRandomly(Settings& settings) {
  const WriteResult written = writeRandomRegrouping(settings);
  if (!written) return Outcome::refusal("随机分组未能保存：" + written.message());
  Outcome outcome = Outcome::done(SoundCue::Notice);
  outcome.message = std::string(kRegroupedMessage);
  return outcome;
}

WriteResult repairRandomGroupings(Settings& settings) {
  // A file that cannot be read is reported as a failure here, before its values are judged.
  if (!settings.readable(SettingsFileId::Program))
    return WriteResult::failure(settings.failure(SettingsFileId::Program));
  bool sound = true;
  // One empty value is enough to require a write, so the loop stops there.
  for (size_t r = 1; r <= kRandomGroupingCount && sound; ++r)
    sound = !readRandomGrouping(settings, r).empty();
  if (sound) return WriteResult::success();
  auto generator = seededGenerator();
  return settings.change(SettingsFileId::Program, [&](SettingsEdit& edit) {
    for (size_t r = 1; r <= kRandomGroupingCount; ++r) {
      // Tested again per key, so sound groupings are left out of the edit.
      if (readRandomGrouping(settings, r).empty())
        edit.set(randomGroupingKey(r), makeRandomGrouping(generator));
    }
  });
}

}  // namespace tolvane
