#include <windows.h>

#include <optional>

#include "platform/utf8_path.h"

namespace tolvane::platform {

// Without MB_ERR_INVALID_CHARS a broken sequence becomes U+FFFD instead of
// failing the whole name, and with no flags a lone surrogate of a name
// becomes U+FFFD on the way back: neither direction ever throws.
std::wstring wideFromUtf8(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
  return wide;
}

std::string utf8FromWide(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length =
      ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

std::filesystem::path pathFromUtf8(std::string_view utf8) {
  return std::filesystem::path(wideFromUtf8(utf8));
}

std::string utf8Text(const std::filesystem::path& path) { return utf8FromWide(path.native()); }

namespace {

// The ANSI form of a wide name; nothing when the code page lacks one of its
// characters.
std::optional<std::string> ansiText(std::wstring_view wide) {
  if (wide.empty()) return std::string();
  const int size = static_cast<int>(wide.size());
  BOOL lossy = FALSE;
  const int length = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr,
                                           0, nullptr, &lossy);
  if (length <= 0 || lossy) return std::nullopt;
  std::string ansi(static_cast<size_t>(length), '\0');
  ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, ansi.data(), length,
                        nullptr, &lossy);
  return ansi;
}

}  // namespace

std::string narrowPathForCLibrary(const std::filesystem::path& path) {
  if (auto ansi = ansiText(path.native())) return *ansi;
  const DWORD size = ::GetShortPathNameW(path.c_str(), nullptr, 0);
  if (size > 0) {
    std::wstring shortName(size, L'\0');
    const DWORD length = ::GetShortPathNameW(path.c_str(), shortName.data(), size);
    shortName.resize(length < size ? length : 0);
    if (auto ansi = ansiText(shortName)) return *ansi;
  }
  return utf8Text(path);  // no better name: the open fails and says so
}

}  // namespace tolvane::platform
