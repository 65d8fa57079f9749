/* Windows' own code page conversions behind the iconv calls FreeXL makes.
 * FreeXL converts each string of a workbook in one call, so a conversion is
 * stateless: the whole input is decoded to UTF-16 and encoded as UTF-8. */
#include "iconv.h"

#include <errno.h>
#include <limits.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

/* Names compare without regard to case. An unknown name gives 0, which iconv_open turns into
   EINVAL. */
static UINT codePageOf(const char* name) {
  if (_stricmp(name, "ASCII") == 0) return 20127;
  if (_stricmp(name, "MacRoman") == 0) return 10000;
  if (_stricmp(name, "UTF-16LE") == 0) return 1200;
  if (_strnicmp(name, "CP", 2) == 0) {
    char* end = NULL;
    const unsigned long number = strtoul(name + 2, &end, 10);
    /* The whole rest of the name must be a number from 1 to 65535: "CP936" gives 936, while "CP",
       "CP936x" and "CP70000" end at 0. */
    if (end != name + 2 && *end == '\0' && number > 0 && number < 65536) return (UINT)number;
  }
  return 0;
}

iconv_t iconv_open(const char* to, const char* from) {
  const UINT page = codePageOf(from);
  /* Page 1200 skips the system's check because iconv copies UTF-16LE itself and never passes that
     page to MultiByteToWideChar. */
  if (_stricmp(to, "UTF-8") != 0 || page == 0 || (page != 1200 && !IsValidCodePage(page))) {
    errno = EINVAL;
    return (iconv_t)-1;
  }
  /* The handle is the page number itself, so nothing is allocated and iconv_close has nothing to
     free. */
  return (iconv_t)(uintptr_t)page;
}

size_t iconv(iconv_t converter, char** in, size_t* inLeft, char** out, size_t* outLeft) {
  if (in == NULL || *in == NULL || *inLeft == 0) return 0;
  /* The Windows calls take int lengths, so larger sizes are refused before the casts below. */
  if (*inLeft > INT_MAX || *outLeft > INT_MAX) {
    errno = E2BIG;
    return (size_t)-1;
  }
  const UINT page = (UINT)(uintptr_t)converter;
  int wideLength = 0;
  wchar_t* wide = NULL;
  if (page == 1200) {
    if (*inLeft % 2 != 0) {
      errno = EINVAL;
      return (size_t)-1;
    }
    wideLength = (int)(*inLeft / 2);
    wide = malloc((size_t)wideLength * sizeof(wchar_t));
    if (wide == NULL) {
      errno = ENOMEM;
      return (size_t)-1;
    }
    /* wchar_t has 16 bits on Windows, so these bytes already are the wide string. */
    memcpy(wide, *in, *inLeft);
  } else {
    wideLength = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, *in, (int)*inLeft, NULL, 0);
    if (wideLength <= 0) {
      errno = EILSEQ;
      return (size_t)-1;
    }
    wide = malloc((size_t)wideLength * sizeof(wchar_t));
    if (wide == NULL) {
      errno = ENOMEM;
      return (size_t)-1;
    }
    MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, *in, (int)*inLeft, wide, wideLength);
  }
  const int needed = WideCharToMultiByte(CP_UTF8, 0, wide, wideLength, NULL, 0, NULL, NULL);
  /* The size is measured before anything is written. On failure the caller's pointers and counts
     stay as they were. */
  if (needed <= 0 || (size_t)needed > *outLeft) {
    free(wide);
    errno = needed <= 0 ? EILSEQ : E2BIG;
    return (size_t)-1;
  }
  WideCharToMultiByte(CP_UTF8, 0, wide, wideLength, *out, needed, NULL, NULL);
  free(wide);
  *in += *inLeft;
  *inLeft = 0;
  *out += needed;
  *outLeft -= (size_t)needed;
  return 0;
}

int iconv_close(iconv_t converter) {
  (void)converter;
  return 0;
}
