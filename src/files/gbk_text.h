#pragma once

#include <string>
#include <string_view>

#include "base/outcome.h"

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

inline constexpr std::string_view kNoGbkConversionMessage =
    "系统缺少GBK编码转换（iconv），无法读写数据文件！";

// The refusal when this system's iconv cannot convert between GBK and UTF-8
// (its code pages are missing); not refused when it can. Without them every
// Chinese character would be lost, so the program's text files are then
// neither read nor written.
Outcome gbkConversionRefusal();

}  // namespace tolvane
