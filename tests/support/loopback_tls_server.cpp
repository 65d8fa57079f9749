/*
 * Runs a one-thread TLS server that answers a completed handshake with a fixed reply and counts
 * it. The constructor makes the certificate, binds a port and only then starts the thread, which
 * uses both the context and the listener. The thread takes one connection at a time, and the
 * atomic stop and handshake counters are what it shares with the test's thread while running.
 */
#include "support/loopback_tls_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <stdexcept>

namespace tolvane::testing {
namespace {

SSL_CTX* makeContext() {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* certificate = X509_new();
  if (key == nullptr || certificate == nullptr) throw std::runtime_error("key");
  ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
  // Valid from an hour ago to an hour ahead, so a small clock difference doesn't make the dates
  // the reason for a refusal.
  X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
  X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
  X509_set_pubkey(certificate, key);
  X509_NAME* name = X509_get_subject_name(certificate);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // Issuer and subject are the same name, which together with signing by its own key makes the
  // certificate self-signed.
  X509_set_issuer_name(certificate, name);
  X509V3_CTX v3;
  X509V3_set_ctx_nodb(&v3);
  X509V3_set_ctx(&v3, certificate, certificate, nullptr, nullptr, 0);
  if (X509_EXTENSION* san =
          X509V3_EXT_conf_nid(nullptr, &v3, NID_subject_alt_name, "IP:127.0.0.1")) {
    // The certificate takes a copy of the extension, so this one is still freed here.
    X509_add_ext(certificate, san, -1);
    X509_EXTENSION_free(san);
  }
  // The signature covers the fields set above, so it has to come after them.
  X509_sign(certificate, key, EVP_sha256());
  SSL_CTX* context = SSL_CTX_new(TLS_server_method());
  SSL_CTX_use_certificate(context, certificate);
  SSL_CTX_use_PrivateKey(context, key);
  // The context holds its own references to both, so dropping these leaves it usable.
  X509_free(certificate);
  EVP_PKEY_free(key);
  return context;
}

}  // namespace

LoopbackTlsServer::LoopbackTlsServer() {
  context_ = makeContext();
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    throw std::runtime_error("bind");
  // The port was left at 0, so the system picked a free one; reading the address back tells which.
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  ::listen(listener_, 4);
  thread_ = std::thread([this] { run(); });
}

LoopbackTlsServer::~LoopbackTlsServer() {
  stop_ = true;
  // The thread must have ended before the listener and context it uses are released. When idle it
  // sees the flag within one 20 ms poll.
  thread_.join();
  ::close(listener_);
  SSL_CTX_free(static_cast<SSL_CTX*>(context_));
}

std::string LoopbackTlsServer::base() const { return "https://127.0.0.1:" + std::to_string(port_); }

void LoopbackTlsServer::run() {
  while (!stop_) {
    pollfd waiting{listener_, POLLIN, 0};
    if (::poll(&waiting, 1, 20) <= 0) continue;
    const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    // With one thread for all connections, a client that sends nothing would otherwise block the
    // next one and the destructor.
    timeval timeout{2, 0};
    ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    SSL* tls = SSL_new(static_cast<SSL_CTX*>(context_));
    SSL_set_fd(tls, connection);
    // A client that breaks off over the certificate never finishes the handshake, so it is neither
    // counted nor answered.
    if (SSL_accept(tls) == 1) {
      ++handshakes_;
      char buffer[4096];
      SSL_read(tls, buffer, sizeof buffer);
      const std::string reply =
          "HTTP/1.0 200 OK\r\nContent-Length: 8\r\nConnection: close\r\n\r\naccepted";
      SSL_write(tls, reply.data(), static_cast<int>(reply.size()));
      SSL_shutdown(tls);
    }
    SSL_free(tls);
    ::close(connection);
  }
}

}  // namespace tolvane::testing
