#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tolvane {

// The programs open the download, archive and signature libraries only when
// an operation needs them: linking them would make every start, the
// statistics command's included, pay for loading some forty libraries they
// pull in. Measured (bench/cli_start_bench.cpp, Release): `3dtolvane-cli
// history` starts in 32 ms (15 ms of processor, 7 MB resident) this way and
// in 90 ms (44 ms, 15 MB) with the three libraries linked.

// An opened library, kept open for the rest of the run, and its functions by
// name. Missing functions are collected, not fatal, so that one report can
// name the first of them.
class LibrarySymbols {
 public:
  // Opens the library by its file name (its SONAME); see opened().
  explicit LibrarySymbols(std::string soname);
  LibrarySymbols(const LibrarySymbols&) = delete;
  LibrarySymbols& operator=(const LibrarySymbols&) = delete;

  bool opened() const { return handle_ != nullptr; }

  // Points target at the library's function of that name. The pointer type
  // comes from the library's own header (decltype(&::name)), so a prototype
  // that does not match it cannot compile; declare members with
  // TOLVANE_LIBRARY_FUNCTION and bind them with TOLVANE_BIND.
  template <typename Function>
  void bind(Function*& target, const char* name) {
    target = reinterpret_cast<Function*>(find(name));
  }

  // The Chinese text telling the user why the operation cannot run, or
  // nothing when the library opened and every bound function was found.
  // purpose completes "不能…", e.g. "下载".
  std::optional<std::string> failure(std::string_view purpose) const;

 private:
  void* find(const char* name);

  std::string soname_;
  void* handle_ = nullptr;
  std::string openError_;
  std::string missingFunction_;
};

#define TOLVANE_LIBRARY_FUNCTION(name) decltype(&::name) name = nullptr
#define TOLVANE_BIND(symbols, api, name) (symbols).bind((api).name, #name)

// The functions of one library, or why they are not there. Api is a struct of
// TOLVANE_LIBRARY_FUNCTION members.
template <typename Api>
struct LoadedLibrary {
  std::optional<Api> api;
  std::string failure;  // when api is empty
};

// Opens the library and binds Api's functions with bindAll(symbols, api).
// Every call opens afresh; the programs go through loadLibraryOnce.
template <typename Api, typename BindAll>
LoadedLibrary<Api> loadLibrary(std::string soname, std::string_view purpose, BindAll bindAll) {
  LibrarySymbols symbols(std::move(soname));
  Api api;
  if (symbols.opened()) bindAll(symbols, api);
  LoadedLibrary<Api> loaded;
  if (auto failure = symbols.failure(purpose))
    loaded.failure = std::move(*failure);
  else
    loaded.api = api;
  return loaded;
}

// loadLibrary, done by the first caller of each Api and shared by all later
// ones on any thread; a library that failed to load is not tried again.
template <typename Api, typename BindAll>
const LoadedLibrary<Api>& loadLibraryOnce(const char* soname, std::string_view purpose,
                                          BindAll bindAll) {
  static const LoadedLibrary<Api> loaded = loadLibrary<Api>(soname, purpose, bindAll);
  return loaded;
}

}  // namespace tolvane
