#pragma once

#include <filesystem>
#include <random>
#include <string>

#include "files/write_result.h"

namespace tolvane {

// One regrouping value: three permutations of "0123456789" joined by "-".
std::string makeRandomGrouping(std::mt19937_64& generator);

// Writes ten fresh regroupings under "随1".."随10" of section "s" in the
// settings file. Every permutation is equally likely; the generator is
// seeded from the operating system's entropy source.
WriteResult 随机分组(const std::filesystem::path& settingsFile);

}  // namespace tolvane
