#pragma once

#include <string>
#include <string_view>

namespace tolvane::testing {

// A fresh Ed25519 key pair made with OpenSSL for one test.
class Ed25519Signer {
 public:
  Ed25519Signer();
  ~Ed25519Signer();
  Ed25519Signer(const Ed25519Signer&) = delete;
  Ed25519Signer& operator=(const Ed25519Signer&) = delete;

  std::string rawPublicKey() const;
  std::string publicKeyBase64() const;               // the form of the "gxkey" setting
  std::string sign(std::string_view message) const;  // 64 raw bytes

 private:
  void* key_;  // EVP_PKEY
};

std::string encodeBase64(std::string_view bytes);

}  // namespace tolvane::testing
