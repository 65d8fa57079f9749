/*
 * localtime_s here takes the result first, the reverse of localtime_r's order.
 */
#include "platform/local_time.h"

namespace tolvane::platform {

std::tm localCalendarTime(std::time_t moment) {
  std::tm local{};
  localtime_s(&local, &moment);
  return local;
}

}  // namespace tolvane::platform
