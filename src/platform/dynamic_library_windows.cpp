#include <windows.h>

#include <string>

#include "platform/dynamic_library.h"
#include "platform/utf8_path.h"

namespace tolvane::platform {

void* openLibrary(const std::string& name, std::string& error) {
  // Only the program's folder and the system's: never the current folder,
  // where a planted DLL of the same name could be waiting.
  const std::wstring wide = wideFromUtf8(name);
  HMODULE module =
      ::LoadLibraryExW(wide.c_str(), nullptr,
                       LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32 |
                           LOAD_LIBRARY_SEARCH_USER_DIRS);
  if (module == nullptr && ::GetLastError() == ERROR_INVALID_PARAMETER)
    module = ::LoadLibraryW(wide.c_str());  // a system without the search flags
  if (module == nullptr) {
    const DWORD why = ::GetLastError();
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, why, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    std::wstring words = length > 0 && text != nullptr ? std::wstring(text, length) : L"";
    ::LocalFree(text);
    while (!words.empty() &&
           (words.back() == L'\n' || words.back() == L'\r' || words.back() == L' '))
      words.pop_back();
    error =
        "Windows error " + std::to_string(why) + (words.empty() ? "" : ": " + utf8FromWide(words));
  }
  return reinterpret_cast<void*>(module);
}

void* libraryFunction(void* library, const char* name) {
  return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(library), name));
}

}  // namespace tolvane::platform
