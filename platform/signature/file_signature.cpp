/*
 * Makes and checks Ed25519ph signatures with libsodium, and turns keys into hexadecimal text and
 * back. Signing and verifying take the same steps: start the library, open a multi-part state,
 * feed it the bytes, then finish with the key. Memory and file variants share this scheme, so a
 * signature from SignFile also passes VerifyBytes for the same content. A library that cannot
 * start or an unreadable file to sign throws, while a file that fails its check yields a reason in
 * FileCheck.
 */
#include "platform/signature/file_signature.h"

#include <sodium.h>

#include <fstream>
#include <stdexcept>
#include <vector>

#include "platform/text/hex_digit.h"

namespace zorbrix::platform {

namespace {

// Ties the header's sizes to libsodium's: its functions take bare pointers and read or write that
// many bytes, so a mismatch must stop the build.
static_assert(crypto_sign_PUBLICKEYBYTES == kPublicKeyBytes);
static_assert(crypto_sign_SECRETKEYBYTES == kSecretKeyBytes);
static_assert(crypto_sign_BYTES == kSignatureBytes);

constexpr std::size_t kReadChunk = 64 * 1024;
// No signature file is larger; anything more is not one of ours and is not read in.
constexpr std::uintmax_t kMaxSignatureFile = kSignatureBytes;

// Must run before the other libsodium calls. sodium_init gives 1 when it has already run, so only
// a negative result is a failure.
void EnsureSodium() {
    // Idempotent and thread-safe; fails only when the system has no random source.
    if (sodium_init() < 0) {
        throw std::runtime_error("the signature library cannot start (no random source)");
    }
}

// After trimming, the length must fit exactly, such as 64 digits for a 32-byte public key. This is
// settled before a digit is read, so the index 2 * i + 1 stays in range.
template <std::size_t N>
std::optional<std::array<std::uint8_t, N>> ParseHexKey(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.remove_suffix(1);
    }
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    if (text.size() != 2 * N) {
        return std::nullopt;
    }
    std::array<std::uint8_t, N> key{};
    for (std::size_t i = 0; i < N; ++i) {
        const int hi = HexDigitValue(text[2 * i]);
        const int lo = HexDigitValue(text[2 * i + 1]);
        if (hi < 0 || lo < 0) {
            return std::nullopt;
        }
        // The first digit is the high half: "a7" gives 10 * 16 + 7 = 167.
        key[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return key;
}

// Feeds the file to the multi-part state; false when it cannot be read to its end.
bool HashFile(const std::filesystem::path& file, crypto_sign_state& state) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    std::vector<unsigned char> buffer(kReadChunk);
    while (in) {
        // A short last read sets the fail bit as well, yet its bytes count, hence gcount(). A file
        // of 150,000 bytes arrives as 65,536, 65,536 and 18,928.
        in.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(buffer.size()));
        const auto got = static_cast<unsigned long long>(in.gcount());
        if (got > 0) {
            crypto_sign_update(&state, buffer.data(), got);
        }
    }
    // The loop also ends on a read error, which would leave only part of the file hashed; reaching
    // the end is what tells the two apart.
    return in.eof() && !in.bad();
}

}  // namespace

SigningKeyPair GenerateSigningKeyPair() {
    EnsureSodium();
    SigningKeyPair pair;
    crypto_sign_keypair(pair.publicKey.data(), pair.secretKey.data());
    return pair;
}

std::string KeyToHex(std::span<const std::uint8_t> key) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(key.size() * 2);
    for (std::uint8_t b : key) {
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0F];
    }
    return text;
}

std::optional<PublicKey> ParsePublicKey(std::string_view text) {
    return ParseHexKey<kPublicKeyBytes>(text);
}

std::optional<SecretKey> ParseSecretKey(std::string_view text) {
    return ParseHexKey<kSecretKeyBytes>(text);
}

Signature SignBytes(std::span<const std::uint8_t> bytes, const SecretKey& key) {
    EnsureSodium();
    crypto_sign_state state;
    crypto_sign_init(&state);
    crypto_sign_update(&state, bytes.data(), bytes.size());
    Signature signature{};
    // The null argument is the optional output for the signature's length, which is fixed at 64.
    crypto_sign_final_create(&state, signature.data(), nullptr, key.data());
    return signature;
}

Signature SignFile(const std::filesystem::path& file, const SecretKey& key) {
    EnsureSodium();
    crypto_sign_state state;
    crypto_sign_init(&state);
    if (!HashFile(file, state)) {
        throw std::runtime_error("cannot read " + file.string() + " to sign it");
    }
    Signature signature{};
    crypto_sign_final_create(&state, signature.data(), nullptr, key.data());
    return signature;
}

bool VerifyBytes(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> signature,
                 const PublicKey& key) {
    // Checked first because the copy below has room for exactly 64 bytes.
    if (signature.size() != kSignatureBytes) {
        return false;
    }
    EnsureSodium();
    crypto_sign_state state;
    crypto_sign_init(&state);
    crypto_sign_update(&state, bytes.data(), bytes.size());
    // The library's final step takes a non-const signature pointer; it only reads it.
    Signature copy{};
    std::copy(signature.begin(), signature.end(), copy.begin());
    return crypto_sign_final_verify(&state, copy.data(), key.data()) == 0;
}

FileCheck VerifyFile(const std::filesystem::path& file, const std::filesystem::path& signatureFile,
                     const PublicKey& key) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(signatureFile, ec)) {
        return {false, "it is not signed (no " + signatureFile.filename().string() + ")"};
    }
    const std::uintmax_t size = std::filesystem::file_size(signatureFile, ec);
    // Exactly 64 raw bytes: a signature saved as hexadecimal text or with a line end added is
    // refused here.
    if (ec || size != kMaxSignatureFile) {
        return {false, "its signature file is damaged"};
    }
    Signature signature{};
    {
        std::ifstream in(signatureFile, std::ios::binary);
        in.read(reinterpret_cast<char*>(signature.data()), static_cast<std::streamsize>(signature.size()));
        // The size can be known for a file that may not be opened, so the bytes actually read are
        // counted too.
        if (in.gcount() != static_cast<std::streamsize>(signature.size())) {
            return {false, "its signature file cannot be read"};
        }
    }
    EnsureSodium();
    crypto_sign_state state;
    crypto_sign_init(&state);
    if (!HashFile(file, state)) {
        return {false, "it cannot be read"};
    }
    if (crypto_sign_final_verify(&state, signature.data(), key.data()) != 0) {
        return {false, "its signature does not match (damaged, incomplete or not from the maker)"};
    }
    return {true, {}};
}

}  // namespace zorbrix::platform
