#pragma once

#include <filesystem>
#include <string>

namespace tolvane {

// The desktop's own applications: the web browser for a site's page and the
// application registered for a document (the rich-text reports). Tests put a
// recording double in its place so that nothing is opened for real.
class Desktop {
 public:
  virtual ~Desktop() = default;
  // False when the desktop could not open the address.
  virtual bool openUrl(const std::string& url) = 0;
  // False when no application is registered for the file or it failed to start.
  virtual bool openDocument(const std::filesystem::path& file) = 0;
};

}  // namespace tolvane
