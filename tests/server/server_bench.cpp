// Loopback load on the real server: posting results and reading the lowest entering score,
// from 1 and 4 client threads with keep-alive connections. Time per iteration is the latency
// of one request; items_per_second is the request rate.
#include <benchmark/benchmark.h>

#include "running_server.h"

namespace {

using zorbrix::server::ServerSettings;
using zorbrix::server::testing::RunningServer;
using zorbrix::server::testing::TempDir;

struct Shared {
    TempDir dir;
    std::unique_ptr<RunningServer> server;
    Shared() {
        ServerSettings s;
        s.dataDir = dir.Path();
        server = std::make_unique<RunningServer>(s);
    }
};

Shared& shared() {
    static Shared instance;
    return instance;
}

void BM_PostResult(benchmark::State& state) {
    auto client = shared().server->Client();
    client.set_keep_alive(true);
    int score = static_cast<int>(state.thread_index()) * 1000000;
    for (auto _ : state) {
        auto r = client.Get(("/cgi-bin/set_new.pl?eml=&sc=" + std::to_string(++score) +
                             "&lv=2&rk=Captain&ml=Gold&tm=Starter&hall=rus")
                                .c_str());
        if (!r || r->status != 200) {
            state.SkipWithError("request failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PostResult)->Threads(1)->Threads(4)->UseRealTime();

void BM_GetLast(benchmark::State& state) {
    auto client = shared().server->Client();
    client.set_keep_alive(true);
    for (auto _ : state) {
        auto r = client.Get("/cgi-bin/get_last.pl");
        if (!r || r->status != 200) {
            state.SkipWithError("request failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetLast)->Threads(1)->Threads(4)->UseRealTime();

}  // namespace
