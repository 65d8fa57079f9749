/*
 * Checks Base64 decoding, Ed25519 verification and the reading of keys and signatures from their
 * stored forms. The signers supply the key pairs, so what one signs must fail under the other's
 * key.
 */
#include "net/signature_check.h"

#include <gtest/gtest.h>

#include "support/ed25519_signer.h"

namespace tolvane {
namespace {

TEST(Base64, DecodesWithAndWithoutPaddingAndRejectsNonsense) {
  EXPECT_EQ(decodeBase64("TWFu"), "Man");
  EXPECT_EQ(decodeBase64("TWE="), "Ma");
  EXPECT_EQ(decodeBase64("TQ=="), "M");
  EXPECT_EQ(decodeBase64(" TQ==\r\n"), "M");
  // One byte takes two characters and two "=" signs, so a single "=" is refused.
  EXPECT_FALSE(decodeBase64("TQ="));
  EXPECT_FALSE(decodeBase64(""));
  EXPECT_FALSE(decodeBase64("T!==").has_value());
}

TEST(Ed25519, VerifiesOnlyTheSignedBytesWithTheRightKey) {
  testing::Ed25519Signer publisher;
  testing::Ed25519Signer stranger;
  const std::string program = "new program \x01\x02";
  const std::string signature = publisher.sign(program);
  const auto key = publisherKeyFromText(publisher.publicKeyBase64());
  ASSERT_TRUE(key);
  EXPECT_EQ(*key, publisher.rawPublicKey());
  EXPECT_TRUE(verifyEd25519(*key, program, signature));
  EXPECT_FALSE(verifyEd25519(*key, program + "x", signature));
  EXPECT_FALSE(verifyEd25519(stranger.rawPublicKey(), program, signature));
  std::string flipped = signature;
  // Flips a single bit of the signature, which must be enough to make it fail.
  flipped[10] ^= 1;
  EXPECT_FALSE(verifyEd25519(*key, program, flipped));
  // 63 bytes, one short of a full signature.
  EXPECT_FALSE(verifyEd25519(*key, program, signature.substr(0, 63)));
}

TEST(Ed25519, SignatureFilesAndKeysInTheirTwoForms) {
  testing::Ed25519Signer publisher;
  const std::string signature = publisher.sign("x");
  EXPECT_EQ(signatureFromFile(signature), signature);
  EXPECT_EQ(signatureFromFile(testing::encodeBase64(signature) + "\n"), signature);
  EXPECT_FALSE(signatureFromFile("not a signature"));
  // The Base64 is valid but gives 31 bytes, one short of a public key, so the decoded length has
  // to be checked too.
  EXPECT_FALSE(publisherKeyFromText(testing::encodeBase64(std::string(31, 'k'))));
  EXPECT_FALSE(publisherKeyFromText(""));
}

}  // namespace
}  // namespace tolvane
