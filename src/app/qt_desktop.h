#pragma once

#include "app/desktop.h"

namespace tolvane {

class QtDesktop : public Desktop {
 public:
  bool openUrl(const std::string& url) override;
  bool openDocument(const std::filesystem::path& file) override;
};

}  // namespace tolvane
