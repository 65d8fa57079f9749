#pragma once

#include <string>
#include <string_view>

namespace tolvane::platform {

// The converters between UTF-8 and the Chinese code pages: iconv on Linux;
// on Windows tables of the build machine's iconv answers, since Windows' own
// code pages 936 and 54936 differ from iconv in a few hundred characters (and
// Wine lacks 54936), while a data file must read and write the same on both.
// Each call converts one whole character; the rules around them (caches, the
// computed four-byte codes, what a refused character becomes) are
// files/gbk_text's.
enum class CodePage { Gbk, Gb18030 };

// The character (one UTF-8 sequence) in the code page, appended to out;
// false when the code page has no code for it or the conversion gives no
// bytes (a character dropped without a word counts as refused).
bool encodeCharacter(CodePage page, std::string_view utf8Character, std::string& out);

// One code of the code page (two or four bytes), appended to out as UTF-8;
// false when the bytes are not one whole valid code.
bool decodeCharacter(CodePage page, std::string_view code, std::string& out);

// Whether this system can convert both code pages both ways.
bool codePagesAvailable();

}  // namespace tolvane::platform
