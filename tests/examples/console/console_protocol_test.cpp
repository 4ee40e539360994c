// The console host against the peers' own programs, started as ./run.sh
// starts them (the measurement server first, the web service with its
// settings, whose CA bundle holds both programs' CAs):
// - a speed test asking for HTTPS measures over the measurement server's TLS
//   port only, which takes both the service's server list for that test mode
//   and an engine that trusts both programs' CAs;
// - a browsing test loads every page the web service hands out, and a
//   streaming test on the web player's road plays with frames in the view,
//   which takes a chromium that trusts the whole bundle: its trust database
//   refuses a second certificate of an issuer and serial it holds.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/api/test_status_type.h"
#include "support/child_process.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"

namespace {

using namespace std::chrono_literals;

std::filesystem::path console_host() {
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "examples" /
           "console" / "zelto_console";
}

std::string file_text(const std::filesystem::path& path) {
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

// The settings of a peer program's env file ("export NAME='VALUE'" lines),
// once the program has written it; empty when it did not within the deadline.
std::map<std::string, std::string> peer_settings(const std::filesystem::path& env_file) {
    const auto give_up = std::chrono::steady_clock::now() + 60s;
    while (!std::filesystem::exists(env_file) && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(20ms);
    }
    std::map<std::string, std::string> settings;
    std::istringstream lines(file_text(env_file));
    constexpr std::string_view kExport = "export ";
    for (std::string line; std::getline(lines, line);) {
        const std::size_t equals = line.find("='");
        if (line.starts_with(kExport) && equals != std::string::npos && line.ends_with('\'')) {
            settings[line.substr(kExport.size(), equals - kExport.size())] =
                line.substr(equals + 2, line.size() - equals - 3);
        }
    }
    return settings;
}

// The settings exported for the programs started while the object lives.
class ExportedSettings {
public:
    explicit ExportedSettings(const std::map<std::string, std::string>& settings) {
        for (const auto& [name, value] : settings) {
            exported_.push_back(std::make_unique<zelto_test::ScopedEnv>(name, value));
        }
    }

private:
    std::vector<std::unique_ptr<zelto_test::ScopedEnv>> exported_;
};

struct Transfers {
    int plain = 0;
    int tls = 0;
};

// The downloads and uploads in the measurement server's request log.
Transfers transfers(const std::string& log) {
    Transfers counted;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("download ") || line.starts_with("upload ")) {
            ++(line.find(" tls ") != std::string::npos ? counted.tls : counted.plain);
        }
    }
    return counted;
}

// The measurement server's and the web service's programs, started as
// ./run.sh starts them, each writing its log and settings into `folder`; their
// settings stay exported for the programs started while the object lives.
class PeerPrograms {
public:
    PeerPrograms(const std::filesystem::path& folder,
                 const std::vector<std::string>& web_service_arguments = {})
        : folder_(folder),
          measurement_(
              {ZELTO_MEASUREMENT_PEER_PROGRAM, "--env-file", (folder / "measurement.env").string()},
              folder / "measurement.txt") {
        const auto measurement_settings = peer_settings(folder / "measurement.env");
        if (measurement_settings.empty()) {
            return;
        }
        measurement_exported_.emplace(measurement_settings);
        std::vector<std::string> arguments = {ZELTO_WEB_SERVICE_PEER_PROGRAM, "--env-file",
                                              (folder / "service.env").string()};
        arguments.insert(arguments.end(), web_service_arguments.begin(),
                         web_service_arguments.end());
        web_service_.emplace(std::move(arguments), folder / "service.txt");
        const auto service_settings = peer_settings(folder / "service.env");
        if (!service_settings.empty()) {
            service_exported_.emplace(service_settings);
        }
    }

    // Both programs wrote their settings.
    bool started() const { return service_exported_.has_value(); }
    std::string logs() const {
        return file_text(folder_ / "measurement.txt") + file_text(folder_ / "service.txt");
    }
    // Stops them (the web service first); stopped, the measurement server
    // logs what it recorded last, and both remove their files.
    void stop() {
        if (web_service_) {
            ::kill(web_service_->pid(), SIGTERM);
            EXPECT_TRUE(web_service_->wait(20s));
        }
        ::kill(measurement_.pid(), SIGTERM);
        EXPECT_TRUE(measurement_.wait(20s));
    }

private:
    std::filesystem::path folder_;
    zelto_test::ChildProcess measurement_;
    std::optional<ExportedSettings> measurement_exported_;
    std::optional<zelto_test::ChildProcess> web_service_;
    std::optional<ExportedSettings> service_exported_;
    zelto_test::ScopedEnv probe_v4_{"ZELTO_PROBE_HOST_IPV4", "127.0.0.1"};
    zelto_test::ScopedEnv probe_v6_{"ZELTO_PROBE_HOST_IPV6", "::1"};
};

struct ConsoleRun {
    std::optional<int> status;  // none when it was still running at the deadline
    std::string output;
};

// The console host's run of one test series of `config`.
ConsoleRun run_console(const std::filesystem::path& folder, const std::string& config) {
    const std::optional<int> status =
        zelto_test::ChildProcess({console_host().string(), "--storage",
                                  (folder / "engine.db").string(), "--config", config},
                                 folder / "console.txt")
            .wait(240s);
    return {status, file_text(folder / "console.txt")};
}

bool ended_well(const ConsoleRun& run) {
    return run.status && WIFEXITED(*run.status) && WEXITSTATUS(*run.status) == 0;
}

// The result the console printed after "result:", as JSON; null when none.
nlohmann::json printed_result(const std::string& output) {
    const std::size_t mark = output.find("\nresult:\n");
    if (mark == std::string::npos) {
        return nullptr;
    }
    const std::size_t start = mark + std::string_view("\nresult:\n").size();
    return nlohmann::json::parse(output.substr(start, output.find('\n', start) - start), nullptr,
                                 false);
}

class ConsoleProtocolTest : public testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(console_host())) {
            GTEST_SKIP() << console_host() << " was not built";
        }
    }

    // The peers' programs, the web service's with `web_service_arguments`.
    PeerPrograms& start_peers(const std::vector<std::string>& web_service_arguments = {}) {
        return peers_.emplace(folder_.path(), web_service_arguments);
    }

    const zelto_test::ScratchFolder folder_;

private:
    std::optional<PeerPrograms> peers_;
};

TEST_F(ConsoleProtocolTest, HttpsChosenMeasuresOverTheMeasurementServersTlsPortOnly) {
    PeerPrograms& peers = start_peers();
    ASSERT_TRUE(peers.started()) << peers.logs();

    const std::string https_speed_test =
        R"({"type":4,"typeAuto":false,"repeat":0,"repeatAuto":false,"speed":{)"
        R"("protocol":4004,"protocolAuto":false,)"
        R"("download":{"duration":1000,"durationAuto":false},)"
        R"("upload":{"duration":1000,"durationAuto":false}}})";
    const ConsoleRun run = run_console(folder_.path(), https_speed_test);
    ASSERT_TRUE(run.status) << run.output;
    EXPECT_TRUE(ended_well(run)) << run.output;

    peers.stop();
    const std::string log = file_text(folder_.path() / "measurement.txt");
    const Transfers seen = transfers(log);
    EXPECT_GT(seen.tls, 0) << log << run.output;
    EXPECT_EQ(seen.plain, 0) << log;
}

// The web service hands out two pages of its pages peer, over HTTPS and
// plain HTTP; the console prints one line per page with its status.
TEST_F(ConsoleProtocolTest, ABrowsingTestLoadsEveryPageTheWebServiceHandsOut) {
    PeerPrograms& peers = start_peers();
    ASSERT_TRUE(peers.started()) << peers.logs();

    const ConsoleRun run =
        run_console(folder_.path(), R"({"type":5,"typeAuto":false,"repeat":0,"repeatAuto":false})");
    ASSERT_TRUE(run.status) << run.output;
    EXPECT_TRUE(ended_well(run)) << run.output;

    std::vector<std::string> statuses;
    const std::regex page_line(R"(^page \d+ +status (\d+),)");
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        if (std::smatch match; std::regex_search(line, match, page_line)) {
            statuses.push_back(match[1]);
        }
    }
    const std::string ok = std::to_string(zelto::TestStatusOk);
    EXPECT_EQ(statuses, (std::vector<std::string>{ok, ok})) << run.output;
    // The whole bundle went into chromium's trust.
    EXPECT_EQ(run.output.find("left out"), std::string::npos) << run.output;
}

// On the web player's road the streaming test plays in chromium, and its
// frames reach the console's view ("stream view WxH: N frames" on release).
// One short resolution keeps it cheap.
TEST_F(ConsoleProtocolTest, AStreamingTestThroughTheWebPlayerPlaysWithFramesInTheView) {
    PeerPrograms& peers = start_peers({"--stream-road", "player"});
    ASSERT_TRUE(peers.started()) << peers.logs();

    const ConsoleRun run = run_console(
        folder_.path(), R"({"type":6,"typeAuto":false,"repeat":0,"repeatAuto":false,"stream":{)"
                        R"("resolutions":[240],"resolutionsAuto":false,)"
                        R"("durationLimit":1500,"durationLimitAuto":false}})");
    ASSERT_TRUE(run.status) << run.output;
    EXPECT_TRUE(ended_well(run)) << run.output;

    const nlohmann::json result = printed_result(run.output);
    ASSERT_TRUE(result.is_object() && result.contains("stream") && result["stream"].is_object())
        << run.output;
    const nlohmann::json& stream = result["stream"];
    EXPECT_EQ(stream.value("status", 0), zelto::TestStatusOk) << stream.dump();
    EXPECT_EQ(stream.value("player", ""), "chromium") << stream.dump();
    ASSERT_TRUE(stream["samples"].is_array() && stream["samples"].size() == 1u) << stream.dump();
    EXPECT_EQ(stream["samples"][0].value("status", 0), zelto::TestStatusOk) << stream.dump();

    std::smatch frames;
    ASSERT_TRUE(
        std::regex_search(run.output, frames, std::regex(R"(stream view \d+x\d+: (\d+) frame)")))
        << run.output;
    EXPECT_GT(std::stoi(frames[1]), 0) << run.output;
}

}  // namespace
