#pragma once

#include <string>

namespace tolvane::platform {

// Opens a shared library by its file name (a SONAME on Linux, a DLL name on
// Windows, looked for beside the program first). Never closed: its functions
// stay in use until the program ends. Null with the system's reason in
// `error` when it cannot be opened.
void* openLibrary(const std::string& name, std::string& error);

// The library's function of that name; null when it has none.
void* libraryFunction(void* library, const char* name);

}  // namespace tolvane::platform
