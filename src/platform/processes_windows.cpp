#include <windows.h>
// tlhelp32.h needs windows.h first.
#include <tlhelp32.h>

#include <memory>
#include <string>

#include "platform/processes.h"

namespace tolvane::platform {
namespace {

// The number of the process that started this one, from the system's list
// of processes; 0 when it is not found.
DWORD starterProcessId() {
  const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  const DWORD self = ::GetCurrentProcessId();
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  DWORD parent = 0;
  for (BOOL more = ::Process32FirstW(snapshot, &entry); more;
       more = ::Process32NextW(snapshot, &entry)) {
    if (entry.th32ProcessID == self) {
      parent = entry.th32ParentProcessID;
      break;
    }
  }
  ::CloseHandle(snapshot);
  return parent;
}

ULONGLONG creationTime(HANDLE process) {
  FILETIME created{}, ended{}, kernel{}, user{};
  if (!::GetProcessTimes(process, &created, &ended, &kernel, &user)) return 0;
  return (static_cast<ULONGLONG>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

struct HandleCloser {
  void operator()(void* handle) const { ::CloseHandle(static_cast<HANDLE>(handle)); }
};

}  // namespace

long currentProcessId() { return static_cast<long>(::GetCurrentProcessId()); }

bool startProgram(const std::filesystem::path& program) {
  // The program's name, quoted, is its whole command line: no arguments.
  std::wstring commandLine = L"\"" + program.native() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &started))
    return false;
  ::CloseHandle(started.hThread);
  ::CloseHandle(started.hProcess);
  return true;
}

std::function<bool()> starterStillRunning() {
  // Windows keeps no parent link: the starter's number is looked up once and
  // its process opened, so that its end is seen even when the number is
  // given to a new process later. A process with that number made after
  // this one is not the starter (it had already ended).
  const DWORD starter = starterProcessId();
  HANDLE process =
      starter == 0 ? nullptr
                   : ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, starter);
  if (process != nullptr && creationTime(process) > creationTime(::GetCurrentProcess())) {
    ::CloseHandle(process);
    process = nullptr;
  }
  if (process == nullptr) return [] { return false; };
  std::shared_ptr<void> held(process, HandleCloser());
  return
      [held] { return ::WaitForSingleObject(static_cast<HANDLE>(held.get()), 0) == WAIT_TIMEOUT; };
}

}  // namespace tolvane::platform
