#pragma once

#include <random>
#include <string>
#include <string_view>

#include "base/outcome.h"
#include "files/settings.h"
#include "files/write_result.h"

namespace tolvane {

// One regrouping value: three permutations of "0123456789" joined by "-".
std::string makeRandomGrouping(std::mt19937_64& generator);

// Writes ten fresh regroupings under "随1".."随10" of the settings. Every
// permutation is equally likely; the generator is seeded from the operating
// system's entropy source. One write of the settings file; one that could
// not be read is not written.
WriteResult writeRandomRegrouping(Settings& settings);

inline constexpr std::string_view kRegroupedMessage =
    "随机分组操作成功，软件共产生10个重新分组，请执行数据统计操作！";

// "随机分组" as the user sees it: the cue Notice and kRegroupedMessage, or
// a refusal naming the failed write (claiming success then would send the
// user into a run with the old groupings).
Outcome regroupRandomly(Settings& settings);

// Makes the regroupings that are missing or damaged (a key that holds no
// three orders of the ten digits), keeping the sound ones; no write when all
// ten are sound. Used at start.
WriteResult repairRandomGroupings(Settings& settings);

}  // namespace tolvane
