#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zorbrix::platform {

// Ed25519 keys and detached signatures over a file's bytes. The signature is the pre-hashed
// variant (Ed25519ph), so a file of any size is checked in pieces, never held in memory whole.
inline constexpr std::size_t kPublicKeyBytes = 32;
inline constexpr std::size_t kSecretKeyBytes = 64;
inline constexpr std::size_t kSignatureBytes = 64;

using PublicKey = std::array<std::uint8_t, kPublicKeyBytes>;
using SecretKey = std::array<std::uint8_t, kSecretKeyBytes>;
using Signature = std::array<std::uint8_t, kSignatureBytes>;

struct SigningKeyPair {
    PublicKey publicKey{};
    SecretKey secretKey{};
};

// A fresh key pair from the system's random source.
SigningKeyPair GenerateSigningKeyPair();

// Keys travel as lower-case hexadecimal text (64 resp. 128 digits); surrounding blanks and one
// line end are allowed. nullopt for anything else.
std::string KeyToHex(std::span<const std::uint8_t> key);
std::optional<PublicKey> ParsePublicKey(std::string_view text);
std::optional<SecretKey> ParseSecretKey(std::string_view text);

// Signs bytes, or a whole file (throws std::runtime_error naming the file when it cannot be read).
Signature SignBytes(std::span<const std::uint8_t> bytes, const SecretKey& key);
Signature SignFile(const std::filesystem::path& file, const SecretKey& key);

// True only when `signature` is exactly one signature of these bytes by `key`.
bool VerifyBytes(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> signature,
                 const PublicKey& key);

struct FileCheck {
    bool accepted = false;
    std::string reason;  // why not, for the player and the log
};

// Checks `file` against the detached signature in `signatureFile` (its raw 64 bytes).
FileCheck VerifyFile(const std::filesystem::path& file, const std::filesystem::path& signatureFile,
                     const PublicKey& key);

}  // namespace zorbrix::platform
