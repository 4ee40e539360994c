// A live speed test in an engine data record, a run state whose servers
// are local measurement peers, and helpers to run a phase on the test's
// loop: shared by the download and upload phase tests.
#pragma once

#include <dirent.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine_data/engine_data.h"
#include "engine/core/event_manager/event_manager.h"
#include "engine/runtime/async/task.h"
#include "engine/tests/run/run_state.h"
#include "engine/tests/speed/transfer/transfer_outcome.h"
#include "support/event_recorder.h"
#include "support/peers/measurement/measurement_peer.h"
#include "support/test_loop.h"

namespace zelto_test::speed {

// Entries of a /proc/self directory (open descriptors, threads).
inline std::size_t count_entries(const char* path) {
    std::size_t count = 0;
    if (DIR* dir = ::opendir(path)) {
        while (const dirent* entry = ::readdir(dir)) {
            count += entry->d_name[0] != '.' ? 1 : 0;
        }
        ::closedir(dir);
    }
    return count;
}

class PhaseFixture {
public:
    using Outcome = test_manager::common::TransferOutcome;

    PhaseFixture() {
        data.packageName = "zelto.desktop";
        data.info.app.appPlatform = "desktop";
        data.info.app.appVersion = "3.2.1";
        data.info.app.engineVersion = "4.15.11.1";
        data.test.emplace();
        data.test->speed.emplace();
    }

    // A server entry for `url`, id `id`.
    static web_service::Server server(std::uint32_t id, const std::string& download_url,
                                      const std::string& upload_url, std::uint8_t ip_version = 4) {
        web_service::Server entry;
        entry.id = id;
        entry.name = "peer " + std::to_string(id);
        entry.ipVersion = ip_version;
        entry.downloadUrl = download_url;
        entry.uploadUrl = upload_url;
        return entry;
    }

    void use_peer(std::uint32_t id, const peers::MeasurementPeer& peer,
                  const std::string& download_query = "") {
        run_state.servers.push_back(
            server(id, peer.download_url() + download_query, peer.upload_url()));
    }

    // Starts `run` (a phase's run() coroutine) and drives the loop until it
    // ended; `during` is called on the loop once per iteration meanwhile.
    std::optional<Outcome> drive(std::function<utils::async::Task<Outcome>()> run,
                                 const std::function<void()>& during = {},
                                 std::chrono::milliseconds deadline = std::chrono::seconds(60)) {
        std::optional<Outcome> result;
        auto body = [&]() -> utils::async::Task<void> { result = co_await run(); };
        auto task = body();
        loop.run_until(
            [&] {
                if (!result && during) {
                    during();
                }
                return result.has_value();
            },
            deadline);
        return result;
    }

    TestLoop loop;
    core::EngineData data;
    test::RunState run_state;
    event::EventManager events;
    EventRecorder recorder{events};
};

}  // namespace zelto_test::speed
