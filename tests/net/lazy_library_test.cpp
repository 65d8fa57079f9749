/*
 * Checks that a shared library is loaded at run time and its functions bound into a struct, or
 * that the failure text says what is missing. One parameterised body takes a working case and four
 * failing ones; a separate test asks the downloader, the decompression and the signature check
 * whether their libraries load in this build.
 */
#include "net/lazy_library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "net/decompression.h"
#include "net/http_downloader.h"
#include "net/signature_check.h"

namespace tolvane {
namespace {

struct TextApi {
  TOLVANE_LIBRARY_FUNCTION(strlen);
  TOLVANE_LIBRARY_FUNCTION(atoi);
};

struct LoadCase {
  const char* soname;
  const char* atoiName;      // the name looked up for TextApi::atoi
  const char* failureNames;  // what the failure text names; empty when none
};

class LoadLibraryTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadLibraryTest, BindsEveryFunctionOrSaysWhatIsMissing) {
  const LoadCase& c = GetParam();
  const LoadedLibrary<TextApi> loaded =
      loadLibrary<TextApi>(c.soname, "计算", [&c](LibrarySymbols& symbols, TextApi& api) {
        TOLVANE_BIND(symbols, api, strlen);
        // The name comes from the case, so a case can ask for a function the library lacks while
        // strlen still binds.
        symbols.bind(api.atoi, c.atoiName);
      });
  if (std::string_view(c.failureNames).empty()) {
    ASSERT_TRUE(loaded.api) << loaded.failure;
    EXPECT_EQ(loaded.api->atoi("365"), 365);
    EXPECT_EQ(loaded.api->strlen("3D"), 2u);
    EXPECT_TRUE(loaded.failure.empty());
  } else {
    // One missing function is enough to leave api unset, as the last case shows.
    EXPECT_FALSE(loaded.api);
    EXPECT_NE(loaded.failure.find(c.failureNames), std::string::npos) << loaded.failure;
    EXPECT_NE(loaded.failure.find("不能计算"), std::string::npos) << loaded.failure;
  }
}

// The system's C library: glibc's on Linux, msvcrt.dll on Windows.
#ifdef _WIN32
#define TOLVANE_C_LIBRARY "msvcrt.dll"
#else
// Has to stay a string literal: the last case joins it to its neighbours at compile time, giving
// "libc.so.6 缺少函数 tolvane_no_such_function".
#define TOLVANE_C_LIBRARY "libc.so.6"
#endif

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadLibraryTest,
    ::testing::Values(LoadCase{TOLVANE_C_LIBRARY, "atoi", ""},
                      LoadCase{"libtolvane-missing.so.1", "atoi",
                               "无法载入程序库 libtolvane-missing.so.1"},
                      LoadCase{"/nowhere/libc.so.6", "atoi", "/nowhere/libc.so.6"},
                      LoadCase{"", "atoi", "没有程序库的名称"},
                      LoadCase{TOLVANE_C_LIBRARY, "tolvane_no_such_function",
                               TOLVANE_C_LIBRARY " 缺少函数 tolvane_no_such_function"}));

TEST(LazyLibraries, TheNetworkLibrariesOfThisBuildLoad) {
  EXPECT_FALSE(downloaderUnavailable().refused) << downloaderUnavailable().message;
  EXPECT_FALSE(decompressionUnavailable().refused) << decompressionUnavailable().message;
  EXPECT_FALSE(signatureCheckUnavailable().refused) << signatureCheckUnavailable().message;
}

}  // namespace
}  // namespace tolvane
