#pragma once

namespace tolvane::platform {

// Windows reports failures by its own numbers (GetLastError); the rest of
// the program words them by errno values, so one table of Chinese texts
// serves both systems. Numbers without a match become EIO ("读写磁盘出错"
// is never quite wrong for a file operation).
int errnoFromWindowsError(unsigned long error);

// The same for the calling thread's last error.
int lastWindowsErrorAsErrno();

}  // namespace tolvane::platform
