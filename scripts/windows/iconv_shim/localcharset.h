/* FreeXL includes this on Windows; nothing of it is used. */
#ifndef TOLVANE_LOCALCHARSET_SHIM_H
#define TOLVANE_LOCALCHARSET_SHIM_H
const char* locale_charset(void);
#endif
