#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tolvane::platform {

// Inside the program every name is UTF-8 text; the file system wants its own
// form (bytes on Linux, UTF-16 on Windows). On Windows a std::filesystem
// path made from a std::string, and its string(), go through the ANSI code
// page, which loses every Chinese character of a folder name: names cross
// the boundary through these two instead.

// A path from UTF-8 text; bytes that are not UTF-8 become U+FFFD on Windows
// (on Linux the bytes are the name, as they are).
std::filesystem::path pathFromUtf8(std::string_view utf8);

// The path as UTF-8 text, for messages and for names compared as text.
std::string utf8Text(const std::filesystem::path& path);

// The name to hand a C library that opens files by a char* name (FreeXL):
// the path's own bytes on Linux; on Windows its ANSI form, which is what
// such a library's fopen reads, or its short 8.3 form when the ANSI code
// page cannot spell it (a Chinese folder on a Western system).
std::string narrowPathForCLibrary(const std::filesystem::path& path);

#ifdef _WIN32
// The same conversions for the wide text of Windows' own functions.
std::wstring wideFromUtf8(std::string_view utf8);
std::string utf8FromWide(std::wstring_view wide);
#endif

}  // namespace tolvane::platform
