// The console host against the peers' own programs, started as ./run.sh
// starts them (the measurement server first, the web service with its
// settings): a speed test asking for HTTPS measures over the measurement
// server's TLS port only, which takes both the service's server list for
// that test mode and an engine that trusts both programs' CAs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

TEST(ConsoleProtocolTest, HttpsChosenMeasuresOverTheMeasurementServersTlsPortOnly) {
    const std::filesystem::path console = console_host();
    if (!std::filesystem::exists(console)) {
        GTEST_SKIP() << console << " was not built";
    }
    const zelto_test::ScratchFolder folder;
    zelto_test::ChildProcess measurement({ZELTO_MEASUREMENT_PEER_PROGRAM, "--env-file",
                                          (folder.path() / "measurement.env").string()},
                                         folder.path() / "measurement.txt");
    const auto measurement_settings = peer_settings(folder.path() / "measurement.env");
    ASSERT_FALSE(measurement_settings.empty()) << file_text(folder.path() / "measurement.txt");
    const ExportedSettings measurement_exported(measurement_settings);

    zelto_test::ChildProcess web_service(
        {ZELTO_WEB_SERVICE_PEER_PROGRAM, "--env-file", (folder.path() / "service.env").string()},
        folder.path() / "service.txt");
    const auto service_settings = peer_settings(folder.path() / "service.env");
    ASSERT_FALSE(service_settings.empty()) << file_text(folder.path() / "service.txt");
    const ExportedSettings service_exported(service_settings);
    const zelto_test::ScopedEnv probe_v4("ZELTO_PROBE_HOST_IPV4", "127.0.0.1");
    const zelto_test::ScopedEnv probe_v6("ZELTO_PROBE_HOST_IPV6", "::1");

    const std::string https_speed_test =
        R"({"type":4,"typeAuto":false,"repeat":0,"repeatAuto":false,"speed":{)"
        R"("protocol":4004,"protocolAuto":false,)"
        R"("download":{"duration":1000,"durationAuto":false},)"
        R"("upload":{"duration":1000,"durationAuto":false}}})";
    const std::optional<int> status =
        zelto_test::ChildProcess(
            {console.string(), "--storage", (folder.path() / "engine.db").string(), "--config",
             https_speed_test},
            folder.path() / "console.txt")
            .wait(120s);
    const std::string console_output = file_text(folder.path() / "console.txt");
    ASSERT_TRUE(status) << console_output;
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << console_output;

    // Stopped, the server logs what it recorded last; both programs remove
    // their files.
    for (zelto_test::ChildProcess* program : {&web_service, &measurement}) {
        ::kill(program->pid(), SIGTERM);
        ASSERT_TRUE(program->wait(20s));
    }
    const std::string log = file_text(folder.path() / "measurement.txt");
    const Transfers seen = transfers(log);
    EXPECT_GT(seen.tls, 0) << log << console_output;
    EXPECT_EQ(seen.plain, 0) << log;
}

}  // namespace
