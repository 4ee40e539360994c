// Two engines given one storage path: the first to open it keeps it to its
// end; the other's start ends at once with 20160 and a line saying that the
// storage is in use, and nothing of the file is set aside, lost or sent twice.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../../core/engine_process/engine_fixture.h"
#include "../../web_service/database/scratch.h"
#include "engine/api/engine/engine_impl.h"
#include "engine/web_service/database/database.h"
#include "engine/web_service/database/file_header.h"
#include "engine/web_service/database/results_table.h"
#include "engine/web_service/requests/save_result_request.h"
#include "peer_rig.h"
#include "support/log_capture.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using database_test::read_bytes;

// An engine with a host of its own, keeping its start, stop and critical
// errors by code from its storage path on.
class HostedEngine {
public:
    explicit HostedEngine(const fs::path& storage) {
        engine->set_process_options(engine_test::wired_options());
        engine->setDelegate(&host);
        host.on_event = [this](zelto::EventType code) {
            if (code == zelto::ZeltoEventEngineCriticalError) {
                heard.push_back(engine->errorCode());
            } else if (code == zelto::ZeltoEventEngineStart ||
                       code == zelto::ZeltoEventEngineStop) {
                heard.push_back(code);
            }
        };
        engine->setPersistentStoragePath(storage);
    }
    HostedEngine(const HostedEngine&) = delete;
    HostedEngine& operator=(const HostedEngine&) = delete;
    ~HostedEngine() { host.on_event = nullptr; }

    engine_test::RecordingHost host;
    std::vector<std::int32_t> heard;
    // Last: goes before the host it calls.
    std::unique_ptr<zelto::pimpl::Engine> engine = std::make_unique<zelto::pimpl::Engine>();
};

class SharedStorage : public testing::Test, protected engine_test::PeerRig {
protected:
    fs::path database_path() const { return folder.path() / "engine.db"; }

    void start(HostedEngine& hosted) { hosted.engine->start("3.1.0", "3.1", loop.delegate()); }

    void stop(HostedEngine& hosted) {
        hosted.engine->stop();
        EXPECT_TRUE(loop.run_until([&] { return hosted.engine->idle(); }, 30s));
    }

    // The second engine heard its refusal alone, the log says why, and no file
    // went aside.
    void expect_refused_as_in_use(const HostedEngine& second) const {
        EXPECT_EQ(second.heard,
                  std::vector<std::int32_t>{zelto::ZeltoEventEngineCriticalErrorDatabaseCreation});
        EXPECT_TRUE(zelto_test::LogCapture::contains(
            "engine database " + database_path().string() +
            " cannot be opened: storage in use by another program"));
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            EXPECT_FALSE(entry.path().filename().string().starts_with("engine.db.foreign-"))
                << entry.path();
        }
    }
};

TEST_F(SharedStorage, ASecondEngineIsRefusedAndTheFirstSendsTheQueueOnce) {
    {
        auto db = database::initDatabase(database_path());
        ASSERT_TRUE(db) << db.error().message;
        for (int i = 1; i <= 3; ++i) {
            web_service::save_result::Request document;
            document.scenarioRunId = "queued-" + std::to_string(i);
            document.startDateTimeUTC = "2024-05-01 10:15:00";
            ASSERT_TRUE(
                database::push_result(*db, web_service::save_result::serialize(document).value()));
        }
    }
    // Both paths given before either start.
    HostedEngine first(database_path());
    HostedEngine second(database_path());
    start(first);
    start(second);
    EXPECT_TRUE(loop.run_until(
        [&] {
            return first.host.count(zelto::ZeltoEventTestResultsQueueFlushStop) > 0 &&
                   second.engine->idle();
        },
        30s));
    stop(second);
    stop(first);

    expect_refused_as_in_use(second);
    EXPECT_EQ(first.heard, (std::vector<std::int32_t>{zelto::ZeltoEventEngineStart,
                                                      zelto::ZeltoEventEngineStop}));
    EXPECT_EQ(peer.requests_of("saveResult").size(), 3u);
    for (const auto& [identity, stored] : peer.accepted_results()) {
        EXPECT_EQ(stored.deliveries, 1u) << identity;
    }
    first.engine.reset();
    auto db = database::initDatabase(database_path());
    ASSERT_TRUE(db) << db.error().message;
    EXPECT_EQ(database::count_results(*db).value_or(-1), 0);
}

// Another engine in the middle of creating the file has written the layer's
// header and no page yet: to an opener that did not wait for it, a file that
// lost its pages.
TEST_F(SharedStorage, AFileBeingCreatedIsNeitherSetAsideNorTaken) {
    const auto creating = database::StorageLock::take(database_path());
    ASSERT_TRUE(creating);
    std::vector<std::uint8_t> header = {0xDB, 0x00, 0x50, 0xAE};
    header.resize(database::kFileHeaderSize, 0x11);
    database_test::write_bytes(database_path(), header);

    HostedEngine second(database_path());
    start(second);
    EXPECT_TRUE(loop.run_until([&] { return second.engine->idle(); }, 30s));

    expect_refused_as_in_use(second);
    EXPECT_EQ(read_bytes(database_path()), header);
}

}  // namespace
