/*
 * Inline wrappers give test servers one set of socket calls, with the same names and parameters in
 * the Windows and the POSIX branch. Callers hold only a SocketHandle, and nativeSocket turns it
 * back into the system's type at each call. A socket that can't be opened or accepted comes back
 * as kNoSocket on both sides. Apart from the one start of Winsock, nothing here keeps state, and
 * closing a handle is left to the caller.
 */
#pragma once

// The few socket calls the loopback test servers make, on BSD sockets and on
// Winsock, which differ in names, handle type and option forms.
#include <cstdint>

#include "support/loopback_http_server.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
// windows.h makes COM's "interface" a macro; the program uses the word.
#undef interface
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#endif

namespace tolvane::testing {

#ifdef _WIN32
inline SocketHandle openStreamSocket() {
  // Winsock must be started once per process before its first socket.
  static const bool started = [] {
    WSADATA data;
    return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  // The result of the single start is remembered, so after a failure later calls return kNoSocket
  // too, without another try.
  if (!started) return kNoSocket;
  const SOCKET made = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  return made == INVALID_SOCKET ? kNoSocket : static_cast<SocketHandle>(made);
}
inline SOCKET nativeSocket(SocketHandle socket) { return static_cast<SOCKET>(socket); }
inline void closeSocket(SocketHandle socket) { ::closesocket(nativeSocket(socket)); }
inline bool readableWithin(SocketHandle socket, int milliseconds) {
  WSAPOLLFD waiting{nativeSocket(socket), POLLRDNORM, 0};
  // A timeout gives 0 and an error a negative number, and both read as false. True can also mean a
  // hang-up, so the next accept or receive may still fail.
  return ::WSAPoll(&waiting, 1, milliseconds) > 0;
}
inline SocketHandle acceptConnection(SocketHandle listener) {
  const SOCKET accepted = ::accept(nativeSocket(listener), nullptr, nullptr);
  return accepted == INVALID_SOCKET ? kNoSocket : static_cast<SocketHandle>(accepted);
}
inline void setReceiveTimeout(SocketHandle socket, int seconds) {
  // Winsock takes this timeout as a count of milliseconds, not a timeval: 2 seconds become 2000.
  const DWORD milliseconds = static_cast<DWORD>(seconds) * 1000;
  ::setsockopt(nativeSocket(socket), SOL_SOCKET, SO_RCVTIMEO,
               reinterpret_cast<const char*>(&milliseconds), sizeof milliseconds);
}
inline long sendSome(SocketHandle socket, const char* bytes, std::size_t size) {
  return ::send(nativeSocket(socket), bytes, static_cast<int>(size), 0);
}
inline long receiveSome(SocketHandle socket, char* bytes, std::size_t size) {
  return ::recv(nativeSocket(socket), bytes, static_cast<int>(size), 0);
}
inline void endSending(SocketHandle socket) { ::shutdown(nativeSocket(socket), SD_SEND); }
using SocketLength = int;
#else
// A failed call returns -1, which already equals kNoSocket. The close-on-exec flag keeps programs
// started by a test from inheriting the socket.
inline SocketHandle openStreamSocket() { return ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0); }
inline int nativeSocket(SocketHandle socket) { return static_cast<int>(socket); }
inline void closeSocket(SocketHandle socket) { ::close(nativeSocket(socket)); }
inline bool readableWithin(SocketHandle socket, int milliseconds) {
  pollfd waiting{nativeSocket(socket), POLLIN, 0};
  return ::poll(&waiting, 1, milliseconds) > 0;
}
inline SocketHandle acceptConnection(SocketHandle listener) {
  // An accepted socket doesn't inherit close-on-exec from its listener, so it is asked for again.
  return ::accept4(nativeSocket(listener), nullptr, nullptr, SOCK_CLOEXEC);
}
inline void setReceiveTimeout(SocketHandle socket, int seconds) {
  timeval timeout{seconds, 0};
  ::setsockopt(nativeSocket(socket), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
}
inline long sendSome(SocketHandle socket, const char* bytes, std::size_t size) {
  // A reader that went away must not end the test process with SIGPIPE.
  return ::send(nativeSocket(socket), bytes, size, MSG_NOSIGNAL);
}
inline long receiveSome(SocketHandle socket, char* bytes, std::size_t size) {
  // 0 means the peer ended its side; a negative result is an error or an expired receive timeout.
  return ::recv(nativeSocket(socket), bytes, size, 0);
}
inline void endSending(SocketHandle socket) { ::shutdown(nativeSocket(socket), SHUT_WR); }
using SocketLength = socklen_t;
#endif

}  // namespace tolvane::testing
