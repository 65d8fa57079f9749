/* The part of iconv that FreeXL uses, for Windows: conversions from a code
 * page (or UTF-16LE) to UTF-8, each of one whole string. */
#ifndef TOLVANE_ICONV_SHIM_H
#define TOLVANE_ICONV_SHIM_H
#include <stddef.h>

typedef void* iconv_t;
iconv_t iconv_open(const char* to, const char* from);
size_t iconv(iconv_t converter, char** in, size_t* inLeft, char** out, size_t* outLeft);
int iconv_close(iconv_t converter);

#endif
