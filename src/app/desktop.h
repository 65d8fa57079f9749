#pragma once

#include <filesystem>
#include <functional>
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
  // Opens the document as openDocument does and calls `failed` when it could
  // not be opened: at once when nothing could be started, or later when the
  // desktop's opener, once started, ends with an error (no application for
  // the file). `failed` may run after this returns, from the event loop.
  virtual void openDocumentWatched(const std::filesystem::path& file,
                                   std::function<void()> failed) {
    if (!openDocument(file)) failed();
  }
};

}  // namespace tolvane
