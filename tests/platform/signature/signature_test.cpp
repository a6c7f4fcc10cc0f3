// Detached signatures of downloaded files: only an intact file with its own signature by the
// expected key is accepted; every kind of damage is refused with a reason.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "platform/signature/file_signature.h"
#include "platform/system/temp_folder.h"

namespace zorbrix::platform {
namespace {

namespace fs = std::filesystem;

// The temporary stream is destroyed at the end of the statement, which flushes and closes the
// file, so a SignFile or VerifyFile right after it reads all the bytes.
void Write(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A file that cannot be opened reads as an empty string, since the iterator over it is at its end
// from the start.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteSignature(const fs::path& file, const Signature& s) {
    Write(file, std::string(s.begin(), s.end()));
}

TEST(Signature, KeysAsTextAreExactlyTheirDigits) {
    const SigningKeyPair pair = GenerateSigningKeyPair();
    const std::string hex = KeyToHex(pair.publicKey);
    ASSERT_EQ(hex.size(), 64u);
    EXPECT_EQ(ParsePublicKey(hex), pair.publicKey);
    // Whitespace is tolerated around the digits only; a blank among them is refused further down.
    EXPECT_EQ(ParsePublicKey(" " + hex + "\r\n"), pair.publicKey);
    std::string upper = hex;
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    EXPECT_EQ(ParsePublicKey(upper), pair.publicKey);
    EXPECT_EQ(ParseSecretKey(KeyToHex(pair.secretKey)), pair.secretKey);
    // In order: no text, 63 digits, 65 digits, a first character that is not hex, a blank in place
    // of the 33rd digit (32 + 1 + 31 keeps the length at 64), and a secret key's text. The fourth
    // and fifth have the right length, so a length check alone would let them through.
    for (const std::string& bad : {std::string(), hex.substr(1), hex + "0", "g" + hex.substr(1),
                                   hex.substr(0, 32) + " " + hex.substr(33), KeyToHex(pair.secretKey)}) {
        EXPECT_FALSE(ParsePublicKey(bad)) << bad;
    }
    EXPECT_FALSE(ParseSecretKey(hex));
}

TEST(Signature, OnlyTheIntactFileWithItsOwnSignatureByTheKeyIsAccepted) {
    test::TempFolder dir;
    const SigningKeyPair maker = GenerateSigningKeyPair();
    const SigningKeyPair other = GenerateSigningKeyPair();
    // Larger than one read piece, so the file is checked in several.
    std::string content(200000, '\0');
    for (std::size_t i = 0; i < content.size(); ++i) {
        // The cast keeps the low eight bits: 3, 10, 17 and so on up to 255 at index 36, then 6 at
        // index 37. As 7 is odd, the pattern repeats only after 256 bytes.
        content[i] = static_cast<char>(i * 7 + 3);
    }
    const fs::path file = dir / "pack.ig";
    const fs::path sig = dir / "pack.ig.sig";
    struct Case {
        const char* what;
        std::function<void()> damage;
        bool accepted;
        const char* reason;
    };
    // The lambdas hold references to the paths, the content and the keys, and run later in the
    // loop, after a fresh file and signature have been written. Those that damage the file's bytes
    // change a copy, so content stays intact for the next case.
    const std::vector<Case> cases = {
        {"intact", [] {}, true, ""},
        {"no signature", [&] { fs::remove(sig); }, false, "not signed"},
        {"signature cut short", [&] { Write(sig, Read(sig).substr(0, kSignatureBytes - 1)); }, false,
         "damaged"},
        {"signature with a byte more", [&] { Write(sig, Read(sig) + "x"); }, false, "damaged"},
        {"empty signature", [&] { Write(sig, ""); }, false, "damaged"},
        {"a signature bit flipped",
         [&] {
             std::string s = Read(sig);
             // The signature keeps its full length, so the refusal has to come from the
             // cryptographic check and not from the size.
             s[10] ^= 0x04;
             Write(sig, s);
         },
         false, "does not match"},
        {"file truncated by a byte", [&] { Write(file, content.substr(0, content.size() - 1)); }, false,
         "does not match"},
        {"file with a byte more", [&] { Write(file, content + "!"); }, false, "does not match"},
        {"a file byte changed",
         [&] {
             std::string c = content;
             c[123456] ^= 0x01;
             Write(file, c);
         },
         false, "does not match"},
        {"signed by another key", [&] { WriteSignature(sig, SignFile(file, other.secretKey)); }, false,
         "does not match"},
        {"another file's signature", [&] { WriteSignature(sig, SignBytes({}, maker.secretKey)); }, false,
         "does not match"},
        {"the file is gone", [&] { fs::remove(file); }, false, "cannot be read"},
        {"the signature is a folder",
         [&] {
             fs::remove(sig);
             fs::create_directory(sig);
         },
         false, "not signed"},
    };
    for (const Case& c : cases) {
        // The order matters. The previous case may have left a folder or nothing at this path, so
        // it is cleared first; the file must hold its content before SignFile reads it; the damage
        // comes last, on a pair that would otherwise be accepted.
        fs::remove_all(sig);
        Write(file, content);
        WriteSignature(sig, SignFile(file, maker.secretKey));
        c.damage();
        const FileCheck check = VerifyFile(file, sig, maker.publicKey);
        EXPECT_EQ(check.accepted, c.accepted) << c.what;
        // An empty expected reason is found at position 0 of any text, so the intact case places
        // no demand on the reason.
        EXPECT_NE(check.reason.find(c.reason), std::string::npos) << c.what << ": " << check.reason;
    }
}

TEST(Signature, BytesAndFilesAgreeAndAnEmptyFileCanBeSigned) {
    test::TempFolder dir;
    const SigningKeyPair maker = GenerateSigningKeyPair();
    const std::string text = "release notes";
    Write(dir / "notes.txt", text);
    const Signature fromFile = SignFile(dir / "notes.txt", maker.secretKey);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    // Comparing two separately made signatures works only because signing the same bytes with the
    // same key gives the same result.
    EXPECT_EQ(SignBytes({bytes, text.size()}, maker.secretKey), fromFile);
    EXPECT_TRUE(VerifyBytes({bytes, text.size()}, fromFile, maker.publicKey));
    EXPECT_FALSE(VerifyBytes({bytes, text.size() - 1}, fromFile, maker.publicKey));
    EXPECT_FALSE(
        VerifyBytes({bytes, text.size()}, std::span(fromFile).first(kSignatureBytes - 1), maker.publicKey));
    Write(dir / "empty", "");
    WriteSignature(dir / "empty.sig", SignFile(dir / "empty", maker.secretKey));
    EXPECT_TRUE(VerifyFile(dir / "empty", dir / "empty.sig", maker.publicKey).accepted);
    // Signing reports an unreadable file by throwing, whereas VerifyFile returns a FileCheck with
    // a reason.
    EXPECT_THROW(SignFile(dir / "missing", maker.secretKey), std::runtime_error);
}

}  // namespace
}  // namespace zorbrix::platform
