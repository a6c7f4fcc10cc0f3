// The signature check on damaged files and signatures: the input's first 64 bytes (or fewer) are
// the signature, the rest the file. The check of the bytes and of the same bytes as files must
// agree, and neither may crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/signature/file_signature.h"

namespace {

using namespace zorbrix::platform;

// The fuzzing key: derived from the seed 00 01 .. 1f, so the seeds can carry real signatures.
constexpr const char* kPublicKey = "03a107bff3ce10be1d70dd18e74bc09967e4d6309ba50d5f1ddc8664125531b8";

struct Setup {
    PublicKey key{};
    std::filesystem::path file, signature;
    Setup() {
        key = *ParsePublicKey(kPublicKey);
        // Memory-backed when the system has it: two small files are written per input.
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? "/dev/shm"
                                               : std::filesystem::temp_directory_path();
        std::string dir = (base / "zorbrix-fuzz-sig-XXXXXX").string();
        if (::mkdtemp(dir.data()) == nullptr) {
            std::abort();
        }
        file = std::filesystem::path(dir) / "pack.ig";
        signature = std::filesystem::path(dir) / "pack.ig.sig";
    }
    ~Setup() {
        std::error_code ec;
        std::filesystem::remove_all(file.parent_path(), ec);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Setup setup;
    const std::size_t signatureSize = size < kSignatureBytes ? size : kSignatureBytes;
    const std::span<const std::uint8_t> signature(data, signatureSize);
    const std::span<const std::uint8_t> message(data + signatureSize, size - signatureSize);
    const bool bytes = VerifyBytes(message, signature, setup.key);
    std::ofstream(setup.file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(message.data()), static_cast<std::streamsize>(message.size()));
    std::ofstream(setup.signature, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(signature.data()),
               static_cast<std::streamsize>(signature.size()));
    const FileCheck files = VerifyFile(setup.file, setup.signature, setup.key);
    if (files.accepted != bytes || (!files.accepted && files.reason.empty())) {
        std::abort();
    }
    ParsePublicKey(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
