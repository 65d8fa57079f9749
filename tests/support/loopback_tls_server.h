#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace tolvane::testing {

// An HTTPS server on 127.0.0.1 with a freshly made self-signed certificate
// for 127.0.0.1, which no client trusts. If a client went on despite that,
// it would get "200 OK" and the body "accepted".
class LoopbackTlsServer {
 public:
  LoopbackTlsServer();
  ~LoopbackTlsServer();
  LoopbackTlsServer(const LoopbackTlsServer&) = delete;
  LoopbackTlsServer& operator=(const LoopbackTlsServer&) = delete;

  std::string base() const;  // "https://127.0.0.1:PORT"
  int handshakesCompleted() const { return handshakes_.load(); }

 private:
  void run();

  void* context_ = nullptr;  // SSL_CTX
  int listener_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> handshakes_{0};
  std::thread thread_;
};

}  // namespace tolvane::testing
