/*
 * Loads libraries through dlopen: RTLD_NOW makes an unresolved function fail at the open instead
 * of at a later call.
 */
#include <dlfcn.h>

#include "platform/dynamic_library.h"

namespace tolvane::platform {

void* openLibrary(const std::string& name, std::string& error) {
  void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    // dlerror clears its message once read, so one call's answer is kept.
    const char* why = ::dlerror();
    error = why != nullptr ? why : "";
  }
  return handle;
}

void* libraryFunction(void* library, const char* name) {
  ::dlerror();
  return ::dlsym(library, name);
}

}  // namespace tolvane::platform
