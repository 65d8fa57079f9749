/*
 * Checks Ed25519 signatures with functions of the OpenSSL crypto library, reached through the
 * table that crypto() hands out. Key and signature texts pass through decodeBase64 and a length
 * test, and verifyEd25519 works on the raw bytes that result. Without the library, decoding gives
 * nothing and verification gives false, just as for bad input, so a caller that must tell the two
 * apart asks signatureCheckUnavailable first.
 */
#include "net/signature_check.h"

#include <openssl/evp.h>

#include <memory>

#include "net/lazy_library.h"
#include "runtime_libraries.h"

namespace tolvane {
namespace {

// Each entry has its TOLVANE_BIND line in crypto(); a new function needs both.
struct CryptoApi {
  TOLVANE_LIBRARY_FUNCTION(EVP_DecodeBlock);
  TOLVANE_LIBRARY_FUNCTION(EVP_PKEY_new_raw_public_key);
  TOLVANE_LIBRARY_FUNCTION(EVP_PKEY_free);
  TOLVANE_LIBRARY_FUNCTION(EVP_MD_CTX_new);
  TOLVANE_LIBRARY_FUNCTION(EVP_MD_CTX_free);
  TOLVANE_LIBRARY_FUNCTION(EVP_DigestVerifyInit);
  TOLVANE_LIBRARY_FUNCTION(EVP_DigestVerify);
};

const LoadedLibrary<CryptoApi>& crypto() {
  return loadLibraryOnce<CryptoApi>(kCryptoLibrary, "验证数字签名",
                                    [](LibrarySymbols& symbols, CryptoApi& api) {
                                      TOLVANE_BIND(symbols, api, EVP_DecodeBlock);
                                      TOLVANE_BIND(symbols, api, EVP_PKEY_new_raw_public_key);
                                      TOLVANE_BIND(symbols, api, EVP_PKEY_free);
                                      TOLVANE_BIND(symbols, api, EVP_MD_CTX_new);
                                      TOLVANE_BIND(symbols, api, EVP_MD_CTX_free);
                                      TOLVANE_BIND(symbols, api, EVP_DigestVerifyInit);
                                      TOLVANE_BIND(symbols, api, EVP_DigestVerify);
                                    });
}

constexpr size_t kKeyBytes = 32;
constexpr size_t kSignatureBytes = 64;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

// The upgrade asks this before it decodes the key; otherwise a missing library would be reported
// as an invalid publisher key.
Outcome signatureCheckUnavailable() {
  const auto& loaded = crypto();
  if (loaded.api) return {};
  return Outcome::refusal(loaded.failure);
}

std::optional<std::string> decodeBase64(std::string_view text) {
  const auto& api = crypto().api;
  if (!api) return std::nullopt;
  std::string clean;
  for (const char c : text)
    if (!isSpace(c)) clean.push_back(c);
  // Padded base64 comes in groups of four characters, so another length is refused before
  // decoding.
  if (clean.empty() || clean.size() % 4 != 0) return std::nullopt;
  std::string bytes(clean.size() / 4 * 3, '\0');
  const int length = api->EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                          reinterpret_cast<const unsigned char*>(clean.data()),
                                          static_cast<int>(clean.size()));
  if (length < 0) return std::nullopt;
  // EVP_DecodeBlock counts the padding as zero bytes.
  size_t padding = 0;
  // A 32-byte key is 44 characters ending in one "=": 44 / 4 * 3 = 33 bytes, less 1 leaves 32. A
  // 64-byte signature is 88 characters ending in two: 66 less 2.
  if (clean.back() == '=') ++padding;
  if (clean.size() >= 2 && clean[clean.size() - 2] == '=') ++padding;
  bytes.resize(static_cast<size_t>(length) - padding);
  return bytes;
}

std::optional<std::string> publisherKeyFromText(std::string_view base64Key) {
  auto key = decodeBase64(base64Key);
  if (!key || key->size() != kKeyBytes) return std::nullopt;
  return key;
}

std::optional<std::string> signatureFromFile(std::string_view fileBytes) {
  // No valid text form is caught here: 64 base64 characters decode to at most 48 bytes.
  if (fileBytes.size() == kSignatureBytes) return std::string(fileBytes);
  auto signature = decodeBase64(fileBytes);
  if (!signature || signature->size() != kSignatureBytes) return std::nullopt;
  return signature;
}

bool verifyEd25519(std::string_view rawPublicKey, std::string_view message,
                   std::string_view signature) {
  if (rawPublicKey.size() != kKeyBytes || signature.size() != kSignatureBytes) return false;
  const auto& api = crypto().api;
  if (!api) return false;  // nothing unchecked passes
  std::unique_ptr<EVP_PKEY, decltype(api->EVP_PKEY_free)> key(
      api->EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                       reinterpret_cast<const unsigned char*>(rawPublicKey.data()),
                                       rawPublicKey.size()),
      api->EVP_PKEY_free);
  if (!key) return false;
  std::unique_ptr<EVP_MD_CTX, decltype(api->EVP_MD_CTX_free)> context(api->EVP_MD_CTX_new(),
                                                                      api->EVP_MD_CTX_free);
  if (!context) return false;
  // The digest stays null because Ed25519 hashes the message itself; OpenSSL refuses one named
  // here.
  if (api->EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
    return false;
  // Ed25519 takes the whole message in one call, not piecewise. A wrong signature gives 0 and
  // other errors may give a negative value, so only 1 counts as true.
  return api->EVP_DigestVerify(
             context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
             signature.size(), reinterpret_cast<const unsigned char*>(message.data()),
             message.size()) == 1;
}

}  // namespace tolvane
