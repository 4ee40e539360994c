// zelto_console: a small host that drives the engine from a terminal.
//
//   zelto_console [--storage PATH] [--user IDENTITY] [--config JSON]...
//
// Opens the engine's database at PATH (a relative one from the current
// folder; default: zelto-console/engine.db in the user's data folder), starts the engine on the
// default loop, runs one test series made of the configurations given as JSON (none: start,
// send the queued results, stop), prints every event with its name and the result of the series
// (its JSON, then the speeds in Mbit/s and ms), then stops the engine. The web service and its
// trust come from the ZELTO_* settings in the environment
// (./run.sh points them at the local peers). A browsing or streaming test gets
// views that count the frames they receive (1280x720 RGB24 unless the engine
// asks for a size).
//
// A JSON configuration is read as TestConfig::fromJson reads it: a setting
// left with its Auto flag set may take the engine's or the web service's
// value, so a download of 3 s is
// `{"speed":{"download":{"duration":3000,"durationAuto":false}}}`.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/api/engine/engine.h"
#include "engine/api/test_config/test_config.h"
#include "engine/runtime/event_loop/default_event_loop.h"
#include "examples/console/event_printer.h"

namespace {

constexpr std::string_view kUsage =
    "usage: zelto_console [--storage PATH] [--user IDENTITY] [--config JSON]...\n";

struct Arguments {
    std::filesystem::path storage;
    std::string user = "zelto-console";
    std::vector<zelto::TestConfig> configs;
};

std::filesystem::path default_storage() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data != '\0') {
        return std::filesystem::path(data) / "zelto-console" / "engine.db";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : ".") / ".local" / "share" /
           "zelto-console" / "engine.db";
}

std::optional<Arguments> parse_arguments(int argc, char** argv) {
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (i + 1 >= argc) {
            return std::nullopt;
        }
        const char* value = argv[++i];
        if (argument == "--storage") {
            arguments.storage = value;
        } else if (argument == "--user") {
            arguments.user = value;
        } else if (argument == "--config") {
            zelto::TestConfig config;
            if (!config.fromJson(value)) {
                std::cerr << "not a test configuration: " << value << '\n';
                return std::nullopt;
            }
            arguments.configs.push_back(config);
        } else {
            return std::nullopt;
        }
    }
    if (arguments.storage.empty()) {
        arguments.storage = default_storage();
    }
    return arguments;
}

}  // namespace

int main(int argc, char** argv) {
    auto arguments = parse_arguments(argc, argv);
    if (!arguments) {
        std::cerr << kUsage;
        return 2;
    }
    // A bare file name lives in the current folder, which exists.
    const std::filesystem::path folder = arguments->storage.parent_path();
    std::error_code error;
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, error);
    }
    if (error) {
        std::cerr << "cannot create " << folder << ": " << error.message() << '\n';
        return 1;
    }

    zelto::DefaultEventLoop loop;
    zelto::Engine& engine = zelto::Engine::getInstance();
    console::EventPrinter printer(engine, loop, std::move(arguments->configs));
    engine.setDelegate(&printer);
    engine.setPersistentStoragePath(arguments->storage);
    engine.setUser(arguments->user, "");
    std::cout << "storage: " << arguments->storage.string() << std::endl;

    engine.startEngine("1.0.0", "1.0", loop.delegate());
    // A refused start (no database) reports a critical error and builds nothing.
    if (printer.exit_code() == 0) {
        loop.run();
    }
    engine.setDelegate(nullptr);
    return printer.exit_code();
}
