// The C host (c_host.c) drives the process's engine on its own loop, full or
// socket-less, against the local web service and measurement server.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "support/local_services.h"
#include "support/log_capture.h"
#include "support/scratch_folder.h"

extern "C" int c_host_run(const char* storage_path, bool socket_less, char* failure,
                          std::size_t failure_size);

namespace {

using Endpoint = zelto_test::peers::MeasurementRequest::Endpoint;

// The engine opens its database once per process: every run uses this one.
const std::filesystem::path& host_storage() {
    static const zelto_test::ScratchFolder folder;
    static const std::filesystem::path path = folder.path() / "engine.db";
    return path;
}

// What a failure shows besides the host's own message: the engine's step
// lines, warnings and errors.
std::string engine_log() {
    std::string text;
    for (const auto& line : zelto_test::LogCapture::lines()) {
        if (line.level >= 3 || line.text.find("[step]") != std::string::npos) {
            text += line.text;
        }
    }
    return text;
}

long latency_samples(const zelto_test::peers::MeasurementPeer& measurement) {
    return std::ranges::count_if(measurement.requests(), [](const auto& request) {
        return request.endpoint == Endpoint::latency && request.status == 200;
    });
}

// One web service for every run, as the engine keeps the token it was given
// in its database.
class CHost : public testing::TestWithParam<bool> {
protected:
    static void SetUpTestSuite() { services = std::make_unique<zelto_test::LocalServices>(); }
    static void TearDownTestSuite() { services.reset(); }

    static std::unique_ptr<zelto_test::LocalServices> services;
};

std::unique_ptr<zelto_test::LocalServices> CHost::services;

TEST_P(CHost, RunsLatencyTestsAndStopsWithNothingLeft) {
    zelto_test::LogCapture log;
    const long samples_before = latency_samples(services->measurement());
    const std::size_t saved_before = services->web_service().requests_of("saveResult").size();

    char failure[4096] = "";
    EXPECT_EQ(c_host_run(host_storage().c_str(), GetParam(), failure, sizeof failure), 0)
        << failure << "\n"
        << engine_log();

    EXPECT_GE(latency_samples(services->measurement()) - samples_before, 10)
        << "two runs of 5 samples";
    EXPECT_EQ(services->web_service().requests_of("saveResult").size() - saved_before, 2u);
}

INSTANTIATE_TEST_SUITE_P(Loops, CHost, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& loop) {
                             return loop.param ? "SocketLess" : "Full";
                         });

}  // namespace
