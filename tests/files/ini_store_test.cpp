/*
 * Checks reading, changing and removing INI entries, comparing whole files byte for byte so that
 * an edit which disturbs a neighbouring line is caught. The table-driven tests each put a file
 * into a fresh temporary folder, run one read or write, and compare the outcome. The later tests
 * cover the remover, the functions that work on text without a disk, and IniDocument, which
 * editIniFile hands to a callback before storing the result. Sections, keys and values are passed
 * in as UTF-8, while the bytes on disk are GBK.
 */
#include "files/ini_store.h"

#include <gtest/gtest.h>

#include "support/file_fixtures.h"
#include "support/temp_folder.h"

namespace tolvane {
namespace {

using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

// The file field holds raw GBK bytes and the expected field UTF-8 text. An empty expected string
// covers a missing file content, section or key alike, because readIniValue reports all of these
// the same way.
struct ReadCase {
  const char* name;
  const char* file;
  const char* section;
  const char* key;
  const char* expected;
};

class IniRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniRead, FindsTheValue) {
  const ReadCase& c = GetParam();
  TempFolder folder;
  writeBytes(folder / "f.ini", c.file);
  EXPECT_EQ(readIniValue(c.section, c.key, folder / "f.ini"), c.expected);
}

// A key must match from the start of its line up to the equals sign: looking for c1 has to pass
// over c10=5 and go on to c1=1. The value is everything after the first equals sign, so "k= a=b "
// gives " a=b " with both spaces kept. The Chinese key's literal is split after \xE6 because a hex
// escape takes in every hex digit that follows, and the 1 would become part of it.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniRead,
    ::testing::Values(
        ReadCase{"KeyPrefixDoesNotMatchLongerKey", "[s]\r\nc10=5\r\nc1=1\r\n", "s", "c1", "1"},
        ReadCase{"KeyOnlyInLaterSection", "[s]\r\nb=2\r\n[t]\r\na=1\r\n", "s", "a", ""},
        ReadCase{"LastSectionWithoutFinalCrLf", "[s]\r\na=xyz", "s", "a", "xyz"},
        ReadCase{"ValueKeepsSpacesAndEquals", "[s]\r\nk= a=b \r\n", "s", "k", " a=b "},
        ReadCase{"MissingSection", "[s]\r\na=1\r\n", "t", "a", ""},
        ReadCase{"KeyMustBeginALine", "[s]\r\nxa=1\r\n", "s", "a", ""},
        ReadCase{"SectionsCompareCaseSensitively", "[S]\r\na=1\r\n", "s", "a", ""},
        ReadCase{"ChineseKeyAndValue",
                 "[s]\r\n\xCB\xE6"
                 "1=0123456789-0123456789-0123456789\r\n",
                 "s", "随1", "0123456789-0123456789-0123456789"},
        ReadCase{"EmptyFile", "", "s", "a", ""},
        ReadCase{"HandWrittenLfLineEnds", "[s]\nkjwz=http://a/\nb=1\n", "s", "kjwz", "http://a/"},
        ReadCase{"MixedLineEnds", "[h]\r\nx=1\n[s]\na=2\r\n", "s", "a", "2"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(IniStore, MissingFileReadsEmpty) {
  TempFolder folder;
  EXPECT_EQ(readIniValue("s", "a", folder / "none.ini"), "");
}

struct WriteCase {
  const char* name;
  const char* before;  // nullptr: no file
  const char* section;
  const char* key;
  const char* value;
  const char* after;
};

class IniWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(IniWrite, RewritesTheFile) {
  const WriteCase& c = GetParam();
  TempFolder folder;
  const auto path = folder / "f.ini";
  // A null pointer and an empty string are different starting points: the first leaves no file at
  // all, the second a file of zero bytes. Both must end up with a header and the key.
  if (c.before != nullptr) writeBytes(path, c.before);
  ASSERT_TRUE(writeIniValue(c.section, c.key, c.value, path));
  EXPECT_EQ(readBytes(path), c.after);
}

// A new key goes after the last non-empty line of its section, so jh lands behind a=1 and the
// empty line still separates it from [h]. An existing key is replaced where it stands, and a
// missing section is appended at the end. The five Chinese characters of the first case become ten
// GBK bytes. In the LF case even the untouched line kjwz=x gets a CR LF ending.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniWrite,
    ::testing::Values(WriteCase{"CreatesMissingFile", nullptr, "s", "c4", "按温度排序",
                                "[s]\r\nc4=\xB0\xB4\xCE\xC2\xB6\xC8\xC5\xC5\xD0\xF2\r\n"},
                      WriteCase{"ReplacesEmptyFile", "", "s", "a", "1", "[s]\r\na=1\r\n"},
                      WriteCase{"InsertsBeforeEmptyLineThatEndsSection",
                                "[s]\r\na=1\r\n\r\n[h]\r\nx=2\r\n", "s", "jh", "5160|2670",
                                "[s]\r\na=1\r\njh=5160|2670\r\n\r\n[h]\r\nx=2\r\n"},
                      WriteCase{"InsertsBeforeNextHeader", "[s]\r\na=1\r\n[h]\r\nx=2\r\n", "s", "b",
                                "2", "[s]\r\na=1\r\nb=2\r\n[h]\r\nx=2\r\n"},
                      WriteCase{"ReplacesOnlyThatLine", "[s]\r\na=1\r\nb=2\r\nc=3\r\n", "s", "b",
                                "9", "[s]\r\na=1\r\nb=9\r\nc=3\r\n"},
                      WriteCase{"AddsFinalCrLf", "[s]\r\na=1", "s", "a", "2", "[s]\r\na=2\r\n"},
                      WriteCase{"NewYearLineGoesLast", "[h]\r\n2025=123\r\n2026=456\r\n", "h",
                                "2027", "789", "[h]\r\n2025=123\r\n2026=456\r\n2027=789\r\n"},
                      WriteCase{"MissingSectionIsAppended", "[s]\r\na=1\r\n", "jh", "p", "v",
                                "[s]\r\na=1\r\n[jh]\r\np=v\r\n"},
                      WriteCase{"KeyInLaterSectionIsNotTouched", "[s]\r\nb=1\r\n[t]\r\na=1\r\n",
                                "s", "a", "2", "[s]\r\nb=1\r\na=2\r\n[t]\r\na=1\r\n"},
                      // The header text inside another line is no section of its own.
                      WriteCase{"HeaderTextInsideALine", "[t]\r\nx=[s]\r\n", "s", "a", "1",
                                "[t]\r\nx=[s]\r\n[s]\r\na=1\r\n"},
                      // A hand-written file: one section still, written in CR LF.
                      WriteCase{"LfFileGetsCrLfAndNoSecondSection", "[s]\nkjwz=x\nb=1\n", "s", "b",
                                "2", "[s]\r\nkjwz=x\r\nb=2\r\n"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The section's body without its header and without trailing line breaks.
TEST(IniStore, ReadSection) {
  const std::string text = "[s]\r\n[h]\r\n2026=123\r\n2027=456\r\n\r\n";
  // A section with a header but no lines gives the same empty text as the absent section x below,
  // so callers can't tell the two apart from this result.
  EXPECT_EQ(iniSectionInText(text, "s"), "");
  EXPECT_EQ(iniSectionInText(text, "h"), "2026=123\r\n2027=456");
  EXPECT_EQ(iniSectionInText(text, "x"), "");
}

TEST(IniStore, WriteFailureIsReported) {
  TempFolder folder;
  // The writer creates a missing file but not a missing parent folder, and it says so through its
  // return value.
  EXPECT_FALSE(writeIniValue("s", "a", "1", folder / "missing-folder" / "sz.ini"));
}

TEST(IniStore, RemoveKeyTakesOnlyThatLine) {
  TempFolder folder;
  const auto path = folder / "jh.cptz";
  writeBytes(path, "[jh]\r\na=1\r\nb=2\r\n[x]\r\nb=3\r\n");
  ASSERT_TRUE(removeIniKey("jh", "b", path));
  EXPECT_EQ(readBytes(path), "[jh]\r\na=1\r\n[x]\r\nb=3\r\n");
  // Removing a key that isn't there counts as success and leaves the bytes as they were. The b=3
  // under [x] survives both calls because removal stays within the named section.
  ASSERT_TRUE(removeIniKey("jh", "zz", path));
  EXPECT_EQ(readBytes(path), "[jh]\r\na=1\r\n[x]\r\nb=3\r\n");
}

// Readers, writers and the remover agree on where a section ends: empty
// lines inside it belong to it.
TEST(IniStore, AllOperationsSeeKeysAfterAnEmptyLine) {
  TempFolder folder;
  const auto path = folder / "f.ini";
  writeBytes(path, "[s]\r\n\r\nk=1\r\n[t]\r\nk=2\r\n");
  EXPECT_EQ(readIniValue("s", "k", path), "1");
  ASSERT_TRUE(writeIniValue("s", "k", "3", path));
  EXPECT_EQ(readBytes(path), "[s]\r\n\r\nk=3\r\n[t]\r\nk=2\r\n");
  ASSERT_TRUE(removeIniKey("s", "k", path));
  EXPECT_EQ(readIniValue("s", "k", path), "");
  // Only the key's own line goes; the empty line above it stays, and so does the k of the next
  // section.
  EXPECT_EQ(readBytes(path), "[s]\r\n\r\n[t]\r\nk=2\r\n");
}

// If only the first k were taken out, the second would come to light and the key would read as 2
// instead of being gone.
TEST(IniStore, RemoveTakesEveryLineOfTheKey) {
  TempFolder folder;
  const auto path = folder / "f.ini";
  writeBytes(path, "[s]\r\nk=1\r\na=0\r\nk=2\r\n");
  ASSERT_TRUE(removeIniKey("s", "k", path));
  EXPECT_EQ(readIniValue("s", "k", path), "");
  EXPECT_EQ(readBytes(path), "[s]\r\na=0\r\n");
}

// The header text inside a value is no section for the reader either.
TEST(IniStore, HeaderTextInsideAValueIsNoSection) {
  EXPECT_EQ(iniValueInText("[t]\r\nx=[s]\r\nk=1\r\n", "s", "k"), "");
  EXPECT_EQ(iniSectionInText("[t]\r\nx=[s]\r\nk=1\r\n", "s"), "");
}

TEST(IniStore, DocumentKeepsTheTextAndEditsInPlace) {
  const std::string text = "top\r\n[s]\r\na=1\r\n\r\n[h]\r\n2026=123\r\n";
  IniDocument document = IniDocument::parse(text);
  EXPECT_EQ(document.text(), text);
  EXPECT_EQ(document.find("s", "a"), std::optional<std::string_view>("1"));
  // Unlike readIniValue, find returns an optional, so an absent key can be told from one with an
  // empty value.
  EXPECT_FALSE(document.find("s", "b").has_value());
  // Line numbers start at 1 and empty lines count: top, [s], a=1, the empty line, then [h] as the
  // fifth.
  EXPECT_EQ(document.sectionLineNumber("h"), 5u);
  // The three edits cover the three places a new line can go: before the empty line that closes
  // [s], after the last line of [h], and in a new section n at the end.
  document.set("s", "b", "2");
  document.set("h", "2027", "456");
  document.set("n", "k", "v");
  EXPECT_EQ(document.text(),
            "top\r\n[s]\r\na=1\r\nb=2\r\n\r\n[h]\r\n2026=123\r\n2027=456\r\n[n]\r\nk=v\r\n");
}

TEST(IniStore, EditWritesOnceAndNeverOverAnUnreadableFile) {
  TempFolder folder;
  const auto path = folder / "sz.ini";
  writeBytes(path, "[s]\r\na=1\r\n");
  // Both changes are made to one document inside the callback, so the file afterwards holds the
  // two together.
  ASSERT_TRUE(editIniFile(path, [](IniDocument& settings) {
    settings.set("s", "a", "2");
    settings.set("s", "b", "3");
  }));
  EXPECT_EQ(readBytes(path), "[s]\r\na=2\r\nb=3\r\n");

  // A folder under the file's name exists but can't be read as a file. The edit must fail here
  // rather than treat it as empty and put a new file in its place.
  std::filesystem::create_directory(folder / "folder.ini");
  EXPECT_FALSE(editIniFile(folder / "folder.ini",
                           [](IniDocument& settings) { settings.set("s", "a", "1"); }));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "folder.ini"));
}

}  // namespace
}  // namespace tolvane
