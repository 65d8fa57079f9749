#include "files/elapsed_text.h"

namespace tolvane {

std::string elapsedText(std::chrono::milliseconds elapsed) {
  long long m = elapsed.count();
  if (m < 0) m = 0;  // a clock set back during a run shows no time rather than nonsense
  const long long hours = m / 3600000;
  const long long minutes = (m / 60000) % 60;
  const long long seconds = (m / 1000) % 60;
  const long long millis = m % 1000;
  return std::to_string(hours) + " 小时 " + std::to_string(minutes) + " 分 " +
         std::to_string(seconds) + " 秒 " + std::to_string(millis) + " 毫秒";
}

}  // namespace tolvane
