// The C host (c_host.c) drives the process's engine on its own loop, full or
// socket-less, against the local web service and measurement server.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "support/local_services.h"
#include "support/log_capture.h"
#include "support/peers/peer_program.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"

extern "C" int c_host_run(const char* storage_path, bool socket_less, std::uint8_t pool_ip_version,
                          char* failure, std::size_t failure_size);
extern "C" int c_host_refused_storage(const char* storage_path, char* failure,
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
// in its database. The engine reaches it by name, as a host's settings do
// (run.sh's): "localhost" when it also listens on ::1, and the tests then ask
// for an IPv6 pool, so that the runs look names up for either family and the
// sanitizer sees what the lookups leave behind at exit.
class CHost : public testing::TestWithParam<bool> {
protected:
    static void SetUpTestSuite() {
        services = std::make_unique<zelto_test::LocalServices>();
        const auto& web_service = services->web_service();
        by_name = std::make_unique<zelto_test::ScopedEnv>(
            "ZELTO_WEB_SERVICE_URL", zelto_test::peers::program::settings_url(
                                         web_service.base_url(), web_service.has_ipv6()));
        pool_ip_version = web_service.has_ipv6() ? 6 : 0;
    }
    static void TearDownTestSuite() {
        by_name.reset();
        services.reset();
    }

    static std::unique_ptr<zelto_test::LocalServices> services;
    static std::unique_ptr<zelto_test::ScopedEnv> by_name;
    static std::uint8_t pool_ip_version;
};

std::unique_ptr<zelto_test::LocalServices> CHost::services;
std::unique_ptr<zelto_test::ScopedEnv> CHost::by_name;
std::uint8_t CHost::pool_ip_version = 0;

TEST_P(CHost, RunsLatencyTestsAndStopsWithNothingLeft) {
    zelto_test::LogCapture log;
    const long samples_before = latency_samples(services->measurement());
    const std::size_t saved_before = services->web_service().requests_of("saveResult").size();

    char failure[4096] = "";
    EXPECT_EQ(
        c_host_run(host_storage().c_str(), GetParam(), pool_ip_version, failure, sizeof failure), 0)
        << failure << "\n"
        << engine_log();

    EXPECT_GE(latency_samples(services->measurement()) - samples_before, 10)
        << "two runs of 5 samples";
    EXPECT_EQ(services->web_service().requests_of("saveResult").size() - saved_before, 2u);
}

// A host that gives the storage path before its delegate, as the header
// advises, hears of a refused path from the start. Each case in a process of
// its own: the process's engine keeps the first database it opens.
TEST(CHostDeathTest, ARefusedStoragePathIsReportedByTheStartInTheHeadersOrder) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // No folder can ever be made under a device file.
    for (const char* path : {"", "/dev/null/engine.db"}) {
        SCOPED_TRACE(path);
        EXPECT_EXIT(
            {
                char failure[1024] = "";
                const int status = c_host_refused_storage(path, failure, sizeof failure);
                std::fputs(failure, stderr);
                std::exit(status);
            },
            testing::ExitedWithCode(0), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Loops, CHost, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& loop) {
                             return loop.param ? "SocketLess" : "Full";
                         });

}  // namespace
