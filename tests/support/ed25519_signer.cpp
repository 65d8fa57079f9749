/*
 * Makes throwaway Ed25519 keys and signatures through OpenSSL's EVP interface. The constructor
 * generates the key pair that the other methods read, and the destructor frees it. Keys and
 * signatures come out as raw bytes in strings, with base64 as a separate step.
 */
#include "support/ed25519_signer.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace tolvane::testing {

Ed25519Signer::Ed25519Signer() {
  EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
  EVP_PKEY* key = nullptr;
  if (context == nullptr || EVP_PKEY_keygen_init(context) != 1 ||
      EVP_PKEY_keygen(context, &key) != 1)
    throw std::runtime_error("Ed25519 key generation failed");
  EVP_PKEY_CTX_free(context);
  key_ = key;
}

// The object is the key's one owner; with copying deleted, the key is freed once.
Ed25519Signer::~Ed25519Signer() { EVP_PKEY_free(static_cast<EVP_PKEY*>(key_)); }

std::string Ed25519Signer::rawPublicKey() const {
  std::string raw(32, '\0');
  size_t length = raw.size();
  EVP_PKEY_get_raw_public_key(static_cast<EVP_PKEY*>(key_),
                              reinterpret_cast<unsigned char*>(raw.data()), &length);
  raw.resize(length);
  return raw;
}

std::string Ed25519Signer::publicKeyBase64() const { return encodeBase64(rawPublicKey()); }

std::string Ed25519Signer::sign(std::string_view message) const {
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  std::string signature(64, '\0');
  size_t length = signature.size();
  // No digest is named because Ed25519 does its own hashing, and the message goes in whole with a
  // single call for the same reason.
  if (EVP_DigestSignInit(context, nullptr, nullptr, nullptr, static_cast<EVP_PKEY*>(key_)) != 1 ||
      EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &length,
                     reinterpret_cast<const unsigned char*>(message.data()), message.size()) != 1)
    throw std::runtime_error("Ed25519 signing failed");
  EVP_MD_CTX_free(context);
  signature.resize(length);
  return signature;
}

std::string encodeBase64(std::string_view bytes) {
  // Four characters for each started group of three bytes, plus one for the NUL that
  // EVP_EncodeBlock adds: 32 bytes need 4 * 11 + 1 = 45, and the resize leaves 44.
  std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                     reinterpret_cast<const unsigned char*>(bytes.data()),
                                     static_cast<int>(bytes.size()));
  text.resize(static_cast<size_t>(length));
  return text;
}

}  // namespace tolvane::testing
