/*
 * Answers the folder questions through Windows' wide-character calls. The local data folder is
 * asked of the shell first and read from the environment only when that gives nothing.
 */
#include <windows.h>
// shlobj.h needs windows.h first.
#include <shlobj.h>

#include <random>
#include <string>

#include "platform/user_folders.h"
#include "platform/utf8_path.h"

namespace tolvane::platform {

std::string environmentText(const char* name) {
  const std::wstring wideName = wideFromUtf8(name);
  // This call only measures, and its size includes the ending zero: the value "abc" gives 4 here
  // and a length of 3 from the second call.
  const DWORD size = ::GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  const DWORD length = ::GetEnvironmentVariableW(wideName.c_str(), value.data(), size);
  // A length that is not below size means the value grew between the two calls; it then counts as
  // empty instead of being returned cut.
  value.resize(length < size ? length : 0);
  return utf8FromWide(value);
}

std::filesystem::path accountHomeFolder() { return {}; }

std::filesystem::path localApplicationDataFolder() {
  PWSTR known = nullptr;
  std::filesystem::path folder;
  if (::SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, &known) == S_OK &&
      known != nullptr)
    folder = std::filesystem::path(known);
  ::CoTaskMemFree(known);
  if (!folder.empty()) return folder;
  const std::string fromEnvironment = environmentText("LOCALAPPDATA");
  if (!fromEnvironment.empty()) folder = pathFromUtf8(fromEnvironment);
  // A relative path would change its meaning with the current folder, so it counts as no answer.
  return folder.is_absolute() ? folder : std::filesystem::path();
}

bool canWriteInFolder(const std::filesystem::path& folder) {
  // Windows' access rules (ACLs, a folder below Program Files) are only
  // known by trying: a probe file that removes itself when closed.
  std::random_device random;
  const std::filesystem::path probe = folder / (L".3dtolvane-probe" + std::to_wstring(random()));
  // CREATE_NEW fails on a name already in use, so the probe cannot open, and then delete, an
  // existing file.
  const HANDLE handle = ::CreateFileW(
      probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
      FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(handle);
  return true;
}

}  // namespace tolvane::platform
