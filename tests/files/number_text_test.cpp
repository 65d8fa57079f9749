/*
 * Checks the conversions between text and numbers in both directions. The strict readers accept a
 * text only as a whole, while the leading ones skip blanks and take the number in front of other
 * characters. The last test repeats a selection under a German locale, where C functions such as
 * strtod and printf expect a decimal comma, to show that the results don't depend on the locale.
 */
#include "files/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "grid/stats_grid_sort.h"
#include "plans/plan_text.h"

namespace tolvane {
namespace {

TEST(NumberText, WholeNumbers) {
  const struct {
    const char* text;
    NumberStatus status;
    // The value is 0 whenever the status isn't Ok, so a caller must look at the status to tell a
    // real 0 from a failure.
    std::int64_t value;
  } cases[] = {
      {"0", NumberStatus::Ok, 0},
      {"-1", NumberStatus::Ok, -1},
      {"+18", NumberStatus::Ok, 18},
      {"9223372036854775807", NumberStatus::Ok, 9223372036854775807},
      {"99999999999999999999", NumberStatus::TooLarge, 0},
      {"-99999999999999999999", NumberStatus::TooSmall, 0},
      {"", NumberStatus::NotANumber, 0},
      {"+", NumberStatus::NotANumber, 0},
      {"+-1", NumberStatus::NotANumber, 0},
      {"12a", NumberStatus::NotANumber, 0},
      {" 12", NumberStatus::NotANumber, 0},
      {"####", NumberStatus::NotANumber, 0},
      {"/026", NumberStatus::NotANumber, 0},
  };
  for (const auto& c : cases) {
    const WholeNumber number = readWholeNumber(c.text);
    EXPECT_EQ(number.status, c.status) << c.text;
    EXPECT_EQ(number.value, c.value) << c.text;
  }
  EXPECT_EQ(readLeadingWholeNumber("  5160abc").value, 5160);
  EXPECT_EQ(readLeadingWholeNumber("\t-3|4").value, -3);
  EXPECT_EQ(readLeadingWholeNumber("x1").status, NumberStatus::NotANumber);
  EXPECT_EQ(readLeadingWholeNumber("99999999999999999999").status, NumberStatus::TooLarge);
}

TEST(NumberText, Decimals) {
  EXPECT_EQ(readDecimal("1.5"), 1.5);
  EXPECT_EQ(readDecimal("-2e3"), -2000.0);
  EXPECT_EQ(readDecimal("+.5"), 0.5);
  // The exponent of 1e999 is beyond the range of a double, so the text is refused rather than read
  // as infinity.
  for (const char* text : {"", "1,5", "2e", "inf", "nan", "0x10", "1.5 ", "1e999", "."})
    EXPECT_FALSE(readDecimal(text).has_value()) << text;
  EXPECT_EQ(leadingNumber("  2.5倍"), 2.5);
  // An exponent mark without digits isn't part of the number, so 2 remains, whereas readDecimal
  // refuses the same text.
  EXPECT_EQ(leadingNumber("2e"), 2.0);
  EXPECT_EQ(leadingNumber("1e999"), 0.0);
  EXPECT_EQ(leadingNumber("abc"), 0.0);
  EXPECT_EQ(fixedDecimalText(1.5, 2), "1.50");
  EXPECT_EQ(fixedDecimalText(-0.125, 1), "-0.1");
  EXPECT_EQ(scientificText(1234.5, 3), "1.23e+03");
  // The sum is slightly more than 0.3 in binary; 15 significant digits round that difference away,
  // where 17 would show it.
  EXPECT_EQ(generalText(0.1 + 0.2, 15), "0.3");
  EXPECT_EQ(wholeNumberText(-42), "-42");
}

// A German locale as the window sets it up from the environment: the
// decimal mark is a comma for every C function that consults the locale.
// It is compiled once into the build tree when the system has none.
bool useGermanLocale() {
#ifdef _WIN32
  // Windows' C library names its locales by language and country.
  return std::setlocale(LC_ALL, "German_Germany.1252") != nullptr ||
         std::setlocale(LC_ALL, "de-DE") != nullptr;
#else
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr) return true;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "tolvane-test-locales";
  const std::filesystem::path locale = folder / "de_DE.UTF-8";
  if (!std::filesystem::exists(locale / "LC_NUMERIC")) {
    std::filesystem::create_directories(folder);
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + locale.string() + "' >/dev/null 2>&1";
    // localedef can return a non-zero status for mere warnings and still write the locale, so the
    // attempt has failed only if the file is missing as well.
    if (std::system(command.c_str()) != 0 && !std::filesystem::exists(locale / "LC_NUMERIC"))
      return false;
  }
  ::setenv("LOCPATH", folder.c_str(), 1);
  // LOCPATH has to be set during this call, since that is when the C library looks for the
  // locale's folder. The loaded locale stays in force after the variable is removed.
  const bool set = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  ::unsetenv("LOCPATH");
  return set;
#endif
}

class GermanLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!useGermanLocale()) GTEST_SKIP() << "no German locale on this system";
  }
  // The locale belongs to the whole process, so without this reset later tests would run with a
  // decimal comma.
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(GermanLocale, NumbersAreReadAndWrittenWithAPoint) {
  EXPECT_EQ(leadingNumber("1.5"), 1.5);
  EXPECT_EQ(readDecimal("1.5"), 1.5);
  EXPECT_EQ(cellNumber("12.75"), 12.75);
  EXPECT_EQ(twoDecimalText(1.5), "1.50");
  EXPECT_EQ(twoDecimalText(12.345), "12.35");
  EXPECT_EQ(plainNumberText(0.1 + 0.2), "0.3");
  EXPECT_EQ(plainNumberText(1234.5678), "1234.5678");
  EXPECT_EQ(fixedDecimalText(2.25, 2), "2.25");
}

}  // namespace
}  // namespace tolvane
