#pragma once

#include <ctime>

namespace tolvane::platform {

// The calendar fields of a moment in the system's time zone (the
// thread-safe localtime of each system).
std::tm localCalendarTime(std::time_t moment);

}  // namespace tolvane::platform
