#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tolvane::testing {

// A socket of the system (a descriptor, or a Winsock SOCKET).
using SocketHandle = std::intptr_t;
inline constexpr SocketHandle kNoSocket = -1;

// A small HTTP/1.0 server on 127.0.0.1 (a free port) for tests: it serves a
// map of path to bytes, answers 404 for anything else, and can stall on a
// path (send nothing, or the headers and part of the body, and then hold the
// connection open until the server stops). It runs on its own thread and
// answers one connection at a time.
class LoopbackHttpServer {
 public:
  LoopbackHttpServer();
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  uint16_t port() const { return port_; }
  // "http://127.0.0.1:PORT"
  std::string base() const;

  void serve(const std::string& path, std::string bytes);
  void remove(const std::string& path);
  // Served for every path without a reply of its own (instead of 404).
  void serveEverywhere(std::string bytes);
  // Sends the body without a length: the client learns its size only at
  // the end.
  void serveWithoutLength(const std::string& path, std::string bytes);
  // Answers this path with the HTTP status (and a short page).
  void serveStatus(const std::string& path, int status);
  // Answers `status` to every request whose path starts with `pathPrefix`
  // and that lacks a header `name` whose value contains `value` (names
  // compared without case), as sites do that refuse anything but a browser.
  void requireHeader(const std::string& pathPrefix, const std::string& name,
                     const std::string& value, int status);
  // Never answers this path.
  void stallSilently(const std::string& path);
  // Sends the headers announcing the full body, then only the first half.
  void stallMidBody(const std::string& path, std::string bytes);

  // Paths requested so far, in order.
  std::vector<std::string> requests() const;

 private:
  struct Reply {
    std::string bytes;
    enum class Mode { Serve, NoLength, Silent, MidBody, Status } mode = Mode::Serve;
    int status = 200;
  };
  struct HeaderRule {
    std::string pathPrefix;
    std::string name;
    std::string value;
    int status;
  };
  void run();
  void answer(SocketHandle connection);

  SocketHandle listener_ = kNoSocket;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::map<std::string, Reply> replies_;
  std::optional<std::string> fallback_;
  std::vector<HeaderRule> headerRules_;
  std::vector<std::string> requests_;
  std::vector<SocketHandle> heldConnections_;
  std::thread thread_;
};

// A port on 127.0.0.1 where nothing listens.
uint16_t closedLoopbackPort();

}  // namespace tolvane::testing
