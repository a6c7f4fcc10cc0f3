// What the signature check of a download costs: checking a file of 64 KiB to 16 MiB against its
// detached signature (bytes_per_second is the file's size checked per second).
#include <benchmark/benchmark.h>

#include <fstream>

#include "platform/signature/file_signature.h"
#include "platform/system/temp_folder.h"

namespace {

using namespace zorbrix::platform;

void BM_VerifyFile(benchmark::State& state) {
    zorbrix::test::TempFolder dir;
    const auto size = static_cast<std::size_t>(state.range(0));
    const SigningKeyPair keys = GenerateSigningKeyPair();
    std::ofstream(dir / "pack.ig", std::ios::binary) << std::string(size, 'p');
    const Signature signature = SignFile(dir / "pack.ig", keys.secretKey);
    std::ofstream(dir / "pack.ig.sig", std::ios::binary)
        .write(reinterpret_cast<const char*>(signature.data()),
               static_cast<std::streamsize>(signature.size()));
    for (auto _ : state) {
        benchmark::DoNotOptimize(VerifyFile(dir / "pack.ig", dir / "pack.ig.sig", keys.publicKey).accepted);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
}
BENCHMARK(BM_VerifyFile)->Arg(64 << 10)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
