/*
 * localtime_r fills this call's own tm instead of a shared buffer.
 */
#include "platform/local_time.h"

namespace tolvane::platform {

std::tm localCalendarTime(std::time_t moment) {
  std::tm local{};
  localtime_r(&moment, &local);
  return local;
}

}  // namespace tolvane::platform
