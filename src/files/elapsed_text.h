#pragma once

#include <chrono>
#include <string>

namespace tolvane {

// "1 小时 5 分 7 秒 250 毫秒": the status-bar form of a duration.
std::string elapsedText(std::chrono::milliseconds elapsed);

template <typename Clock, typename Duration>
std::string elapsedText(std::chrono::time_point<Clock, Duration> start,
                        std::chrono::time_point<Clock, Duration> end) {
  return elapsedText(std::chrono::duration_cast<std::chrono::milliseconds>(end - start));
}

}  // namespace tolvane
