// The HTTP client reading one large response from a loopback peer with the
// default 4096-byte buffers, counting the body as the speed test does
// (nothing is kept). compare_with_curl.sh runs curl against the same peer.
// The time runs from the first byte of the answer to its last, so the time
// the peer takes to compose its reply counts for neither side.
//
//   zelto_bench_network                    the benchmark (100 MB per request)
//   zelto_bench_network --serve <bytes>    only the peer: prints its URL, serves
//                                          until standard input closes
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "engine/network/client/request_pipeline.h"
#include "engine/network/socket/socket_factory.h"
#include "support/peers/http_peer.h"
#include "support/test_loop.h"

namespace {

using zelto_test::peers::HttpPeer;
using zelto_test::peers::Reply;

class CountingResponse : public network::http::BaseResponse {
public:
    utils::event_loop::ResumeReason onBody(std::string_view bytes) override {
        received += bytes.size();
        return utils::event_loop::ResumeReason::Ok;
    }
    std::uint64_t received = 0;
};

utils::async::Task<void> fetch(const network::Url& url, CountingResponse& response,
                               const network::http::SessionOptions& options,
                               utils::event_loop::AsyncContext* context,
                               std::optional<std::optional<network::http::Error>>& outcome) {
    outcome.emplace(co_await network::http::execute(url, response, options, context));
}

void BM_LoopbackDownload(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    HttpPeer peer;
    peer.set_default_reply(Reply::ok(std::string(size, 'd')));
    const network::Url url = network::Url::parse(peer.url("/download")).value();
    zelto_test::TestLoop loop;
    network::SocketFactory factory;
    utils::event_loop::AsyncContext root;
    network::http::SessionOptions options;
    options.factory = &factory;
    std::chrono::steady_clock::time_point first_byte;
    options.on_event = [&](utils::network::EventType type) {
        if (type == utils::network::EventType::Reading) {
            first_byte = std::chrono::steady_clock::now();
        }
    };

    for (auto _ : state) {
        CountingResponse response;
        std::optional<std::optional<network::http::Error>> outcome;
        auto task = fetch(url, response, options, &root, outcome);
        loop.run_until([&] { return outcome.has_value(); }, std::chrono::minutes(5));
        if (!outcome || *outcome || response.received != size) {
            state.SkipWithError("the download failed");
            break;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - first_byte).count());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

BENCHMARK(BM_LoopbackDownload)
    ->Arg(100 * 1000 * 1000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(3.0);

int serve(std::size_t size) {
    HttpPeer peer;
    peer.set_default_reply(Reply::ok(std::string(size, 'd')));
    std::cout << peer.url("/download") << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--serve") {
        return serve(static_cast<std::size_t>(std::strtoull(argv[2], nullptr, 10)));
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
