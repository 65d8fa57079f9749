#pragma once

#include <string>
#include <string_view>

namespace tolvane {

// Files are GBK (code page 936) on disk and UTF-8 everywhere inside the
// program; these two functions are the only place where the two meet.
//
// A character that code page 936 cannot hold is written in its four-byte
// GB18030 form (GB18030 is the superset of GBK), so nothing the user typed is
// lost and the file still reads back exactly. Bytes that are not valid GBK
// read as U+FFFD.
std::string utf8ToGbk(std::string_view utf8);
// The same, appended to out: large files are encoded piece by piece without
// a whole UTF-8 copy of their text.
void appendUtf8AsGbk(std::string& out, std::string_view utf8);
std::string gbkToUtf8(std::string_view gbk);

}  // namespace tolvane
