#include "stats/random_regrouping.h"

#include <array>

#include "files/ini_store.h"
#include "files/program_folder.h"

namespace tolvane {
namespace {

std::mt19937_64 seededGenerator() {
  std::random_device device;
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
    std::string pool = "0123456789";
    while (!pool.empty()) {
      std::uniform_int_distribution<size_t> pick(0, pool.size() - 1);
      const size_t index = pick(generator);
      value += pool[index];
      pool.erase(index, 1);
    }
  }
  return value;
}

WriteResult 随机分组(const std::filesystem::path& settingsFile) {
  auto generator = seededGenerator();
  WriteResult result = WriteResult::success();
  for (int r = 1; r <= 10; ++r) {
    const WriteResult written = writeIniValue(kSettingsSection, "随" + std::to_string(r),
                                              makeRandomGrouping(generator), settingsFile);
    if (!written && result) result = written;
  }
  return result;
}

}  // namespace tolvane
