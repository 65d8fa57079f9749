#include "support/loopback_http_server.h"

#include "support/loopback_sockets.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace tolvane::testing {
namespace {

// Binding to port 0 lets the system choose a free port, which is then read back into `port`; tests
// running side by side do not collide.
SocketHandle bindLoopback(uint16_t& port) {
  const SocketHandle fd = openStreamSocket();
  if (fd == kNoSocket) throw std::runtime_error("socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  if (::bind(nativeSocket(fd), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    closeSocket(fd);
    throw std::runtime_error("bind");
  }
  SocketLength length = sizeof address;
  ::getsockname(nativeSocket(fd), reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}

// Sending may take several calls. A client that hangs up ends it quietly, since some tests may
// break off a download.
void sendAll(SocketHandle fd, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const long n = sendSome(fd, bytes.data() + sent, bytes.size() - sent);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Whether the request's head has the header with a value containing `value`.
bool hasHeader(const std::string& request, const std::string& name, const std::string& value) {
  const std::string head = request.substr(0, request.find("\r\n\r\n"));
  // The leading line break ties the name to the start of a header line, so neither the request
  // line nor the tail of a longer name can match.
  const std::string wanted = "\r\n" + lowered(name) + ":";
  const std::string lower = lowered(head);
  for (size_t at = lower.find(wanted); at != std::string::npos; at = lower.find(wanted, at + 1)) {
    // Lowering keeps the length, so positions found in `lower` hold in `head`. The name is matched
    // in any case, the value exactly. On the last header `end` is npos and the line runs to the
    // end of the head.
    const size_t end = head.find("\r\n", at + 2);
    const std::string line = head.substr(at + wanted.size(), end - at - wanted.size());
    if (line.find(value) != std::string::npos) return true;
  }
  return false;
}

const char* statusReason(int status) {
  switch (status) {
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 429:
      return "Too Many Requests";
    case 500:
      return "Internal Server Error";
    default:
      return "Status";
  }
}

std::string headers(int status, const char* reason, size_t length) {
  return "HTTP/1.0 " + std::to_string(status) + " " + reason +
         "\r\nContent-Type: application/octet-stream\r\nContent-Length: " + std::to_string(length) +
         "\r\nConnection: close\r\n\r\n";
}

}  // namespace

// The socket listens before the thread starts, so a client may connect as soon as the constructor
// returns: the system queues it until run() accepts.
LoopbackHttpServer::LoopbackHttpServer() {
  listener_ = bindLoopback(port_);
  ::listen(nativeSocket(listener_), 16);
  thread_ = std::thread([this] { run(); });
}

// The thread is joined before any socket is closed, as it uses the listener and adds to the held
// connections without a lock.
LoopbackHttpServer::~LoopbackHttpServer() {
  stop_ = true;
  thread_.join();
  closeSocket(listener_);
  for (const SocketHandle fd : heldConnections_) closeSocket(fd);
}

std::string LoopbackHttpServer::base() const { return "http://127.0.0.1:" + std::to_string(port_); }

void LoopbackHttpServer::serve(const std::string& path, std::string bytes) {
  std::lock_guard guard(mutex_);
  replies_[path] = {std::move(bytes), Reply::Mode::Serve};
}

void LoopbackHttpServer::remove(const std::string& path) {
  std::lock_guard guard(mutex_);
  replies_.erase(path);
}

void LoopbackHttpServer::serveEverywhere(std::string bytes) {
  std::lock_guard guard(mutex_);
  fallback_ = std::move(bytes);
}

// With no Content-Length, the client learns the end of the body from the connection closing.
void LoopbackHttpServer::serveWithoutLength(const std::string& path, std::string bytes) {
  std::lock_guard guard(mutex_);
  replies_[path] = {std::move(bytes), Reply::Mode::NoLength};
}

void LoopbackHttpServer::serveStatus(const std::string& path, int status) {
  std::lock_guard guard(mutex_);
  replies_[path] = {{}, Reply::Mode::Status, status};
}

// Rules add up and are tried in the order they were added; the first one that covers the path and
// is not met gives the status.
void LoopbackHttpServer::requireHeader(const std::string& pathPrefix, const std::string& name,
                                       const std::string& value, int status) {
  std::lock_guard guard(mutex_);
  headerRules_.push_back({pathPrefix, name, value, status});
}

void LoopbackHttpServer::stallSilently(const std::string& path) {
  std::lock_guard guard(mutex_);
  replies_[path] = {{}, Reply::Mode::Silent};
}

// The head announces the full length but half the bytes follow: for 10 bytes, Content-Length is 10
// and 5 are sent.
void LoopbackHttpServer::stallMidBody(const std::string& path, std::string bytes) {
  std::lock_guard guard(mutex_);
  replies_[path] = {std::move(bytes), Reply::Mode::MidBody};
}

// Returns a copy, because the server thread may add to the list at any moment.
std::vector<std::string> LoopbackHttpServer::requests() const {
  std::lock_guard guard(mutex_);
  return requests_;
}

void LoopbackHttpServer::run() {
  while (!stop_) {
    // The short wait keeps the loop coming back to stop_, so the destructor is not stuck on an
    // accept with no client.
    if (!readableWithin(listener_, 20)) continue;
    const SocketHandle connection = acceptConnection(listener_);
    if (connection != kNoSocket) answer(connection);
  }
}

void LoopbackHttpServer::answer(SocketHandle connection) {
  setReceiveTimeout(connection, 2);
  std::string request;
  char buffer[4096];
  // Reads up to the blank line that ends the head, with a size limit; a request body is not waited
  // for.
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
    const long n = receiveSome(connection, buffer, sizeof buffer);
    if (n <= 0) break;
    request.append(buffer, static_cast<size_t>(n));
    if (request.front() == '\x16') break;  // a TLS handshake: this server speaks plain HTTP
  }
  // The path lies between the first two spaces: in "GET /a HTTP/1.0" they are at 3 and 6, giving
  // "/a". A query string stays part of it, so replies must be set with it.
  const size_t pathStart = request.find(' ');
  const size_t pathEnd =
      pathStart == std::string::npos ? pathStart : request.find(' ', pathStart + 1);
  // Without two spaces there is no path: the connection is closed with no answer and nothing is
  // logged.
  if (pathEnd == std::string::npos) {
    closeSocket(connection);
    return;
  }
  const std::string path = request.substr(pathStart + 1, pathEnd - pathStart - 1);

  // The reply is copied out under the lock and sent after it is released, so a slow client does
  // not block the test's calls.
  Reply reply;
  bool found = false;
  {
    std::lock_guard guard(mutex_);
    // Logged before a reply is chosen, so refused and unknown paths show up in requests() too.
    requests_.push_back(path);
    const auto it = replies_.find(path);
    const auto refusing =
        std::find_if(headerRules_.begin(), headerRules_.end(), [&](const auto& rule) {
          return path.starts_with(rule.pathPrefix) && !hasHeader(request, rule.name, rule.value);
        });
    if (refusing != headerRules_.end()) {
      reply = {{}, Reply::Mode::Status, refusing->status};
      found = true;
    } else if (it != replies_.end()) {
      reply = it->second;
      found = true;
    } else if (fallback_) {
      reply.bytes = *fallback_;
      found = true;
    }
  }
  if (!found) {
    const std::string body = "<html><body>404 Not Found</body></html>";
    sendAll(connection, headers(404, "Not Found", body.size()) + body);
  } else if (reply.mode == Reply::Mode::NoLength) {
    sendAll(connection, "HTTP/1.0 200 OK\r\nConnection: close\r\n\r\n" + reply.bytes);
  } else if (reply.mode == Reply::Mode::Status) {
    const std::string body = "<html><body>" + std::to_string(reply.status) + "</body></html>";
    sendAll(connection, headers(reply.status, statusReason(reply.status), body.size()) + body);
  } else if (reply.mode == Reply::Mode::Serve) {
    sendAll(connection, headers(200, "OK", reply.bytes.size()) + reply.bytes);
  } else {
    if (reply.mode == Reply::Mode::MidBody)
      sendAll(connection, headers(200, "OK", reply.bytes.size()) +
                              reply.bytes.substr(0, reply.bytes.size() / 2));
    // Left open, so the client sees neither more data nor an end, and the thread is free for the
    // next connection.
    heldConnections_.push_back(connection);
    return;
  }
  endSending(connection);
  closeSocket(connection);
}

// The port was free a moment ago and nothing ever listened on it, which gives tests an address
// where connecting should fail.
uint16_t closedLoopbackPort() {
  uint16_t port = 0;
  const SocketHandle fd = bindLoopback(port);
  closeSocket(fd);
  return port;
}

}  // namespace tolvane::testing
