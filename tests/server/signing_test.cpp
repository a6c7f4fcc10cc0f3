// The update files signed at start with the server's key and served beside the files.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/signature/file_signature.h"
#include "running_server.h"

namespace zorbrix::server {
namespace {

using testing::RunningServer;
using testing::TempDir;

// Missing parent folders are made first, because an ofstream does not create them and the tests
// write into nested paths. Binary mode keeps the bytes exact, and trunc replaces an earlier file
// of the same name.
void Write(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The span borrows the string's memory, so the string has to outlive it and stay unchanged. Both
// callers' reply bodies live until the end of the test.
std::span<const std::uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(GameServerSigning, ServesEachOfferedFilesSignatureBesideIt) {
    TempDir dir;
    const platform::SigningKeyPair keys = platform::GenerateSigningKeyPair();
    // The key is written with a line end behind it, so this also checks that the server starts
    // with such a file.
    Write(dir.Path() / "sign.key", platform::KeyToHex(keys.secretKey) + "\n");
    Write(dir.Path() / "updates" / "files" / "ice.ig", std::string(100000, 'i'));
    Write(dir.Path() / "updates" / "files" / "loose.txt", "not in the catalogue");
    Write(dir.Path() / "updates" / "catalog.txt", "Zorbrix||*||*||ice.ig||Ice||Ice||1.0||free||0.00||\n");
    ServerSettings settings;
    settings.dataDir = dir.Path();
    settings.signKeyFile = dir.Path() / "sign.key";
    RunningServer server(settings);
    httplib::Client client = server.Client();

    auto file = client.Get("/updates/ice.ig");
    auto signature = client.Get("/updates/ice.ig.sig");
    ASSERT_TRUE(file && signature);
    ASSERT_EQ(signature->status, 200);
    ASSERT_EQ(signature->body.size(), platform::kSignatureBytes);
    // The check runs over the bodies as the client received them and uses the public half of the
    // pair, so a signature made with another key or over other bytes fails here.
    EXPECT_TRUE(platform::VerifyBytes(Bytes(file->body), Bytes(signature->body), keys.publicKey));
    // Only offered files are signed; a name that is no file stays unknown.
    for (const char* path : {"/updates/loose.txt.sig", "/updates/gone.ig.sig", "/updates/.sig"}) {
        auto reply = client.Get(path);
        ASSERT_TRUE(reply) << path;
        EXPECT_EQ(reply->status, 404) << path;
    }
}

TEST(GameServerSigning, ABadKeyFileStopsTheStart) {
    TempDir dir;
    Write(dir.Path() / "updates" / "catalog.txt", "");
    struct Case {
        const char* what;
        std::string content;
        bool exists;
    };
    const platform::SigningKeyPair keys = platform::GenerateSigningKeyPair();
    for (const Case& c : {Case{"missing", "", false}, Case{"empty", "", true},
                          Case{"a public key", platform::KeyToHex(keys.publicKey), true},
                          Case{"not hexadecimal", std::string(128, 'z'), true}}) {
        // The cases share one folder, so the key of the case before has to go first. Removing a
        // file that does not exist is no error, which matters for the first case.
        std::filesystem::remove(dir.Path() / "sign.key");
        if (c.exists) {
            Write(dir.Path() / "sign.key", c.content);
        }
        ServerSettings settings;
        settings.dataDir = dir.Path();
        settings.signKeyFile = dir.Path() / "sign.key";
        try {
            GameServer server(settings);
            ADD_FAILURE() << c.what << ": started";
        } catch (const std::exception& e) {
            // The text must name the key file; otherwise a start that failed for some other reason
            // would pass as well.
            EXPECT_NE(std::string(e.what()).find("sign.key"), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
}

}  // namespace
}  // namespace zorbrix::server
