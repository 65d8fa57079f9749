#pragma once

#include <QString>
#include <string_view>

namespace tolvane {

// A UTF-8 text of the core (or a literal) for a control.
inline QString qtText(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace tolvane
