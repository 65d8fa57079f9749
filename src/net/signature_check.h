#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/outcome.h"

namespace tolvane {

// Why signatures cannot be checked on this system (the Chinese text for the
// user: the crypto library is missing) as a refusal; not refused when they
// can. Every function below fails when they cannot.
Outcome signatureCheckUnavailable();

// Base64 (standard alphabet, with padding; spaces and line breaks ignored) to
// bytes; nothing when the text is not base64.
std::optional<std::string> decodeBase64(std::string_view text);

// The publisher's public key from its settings text: base64 of the raw
// 32-byte Ed25519 key. Nothing when the text is not such a key.
std::optional<std::string> publisherKeyFromText(std::string_view base64Key);

// A signature file holds the 64-byte Ed25519 signature, raw or as base64 text.
std::optional<std::string> signatureFromFile(std::string_view fileBytes);

// True when signature is a valid Ed25519 signature of message by the raw
// 32-byte public key.
bool verifyEd25519(std::string_view rawPublicKey, std::string_view message,
                   std::string_view signature);

}  // namespace tolvane
