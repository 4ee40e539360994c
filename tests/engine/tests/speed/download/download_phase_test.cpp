/*
 * Runs whole download phases against measurement servers on this machine and checks them from
 * three sides: the live record in `data`, the events, and the requests the servers saw. A test
 * first adds its servers to the run state and adjusts the settings, then builds a manager on that
 * shared state and drives it through run_phase. A hook called during the run lets a test cancel
 * once enough has happened. Besides phases that end by time or by size, the tests cover
 * interruption, refused replies and phases that cannot start.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/api/event_type.h"
#include "engine/api/test_status_type.h"
#include "engine/tests/speed/download/download_test_manager.h"
#include "engine/tests/speed/transfer/phase_fixture.h"

namespace {

using namespace std::chrono_literals;
using test_manager::download::DownloadTestManager;
using test_manager::download::Mode;
using zelto_test::peers::MeasurementPeer;
using zelto_test::peers::MeasurementPeerOptions;

MeasurementPeerOptions peer_options(std::string identifier, std::uint64_t size) {
    MeasurementPeerOptions options;
    options.identifier = std::move(identifier);
    options.download_size = size;
    return options;
}

// Returns an empty string when the name is absent. For "/d?a=1&th=2" and "th" the match is at 7,
// so the value starts at 7 + 2 + 1 = 10 and is "2". With no '&' after it, find gives npos, and the
// count is still large enough for substr to run to the end.
std::string query_value(const std::string& target, const std::string& name) {
    const auto at = target.find(name + "=");
    if (at == std::string::npos) {
        return {};
    }
    const auto start = at + name.size() + 1;
    return target.substr(start, target.find('&', start) - start);
}

class DownloadPhase : public ::testing::Test, public zelto_test::speed::PhaseFixture {
protected:
    // A short phase of 600 ms without a slow start, on three connections; tests that must end some
    // other way raise the duration so that time does not get there first.
    DownloadPhase() {
        auto& settings = data.test->config.speed.download;
        settings.duration.value = 600;
        settings.slowStartPeriod.value = 0;
        settings.threads.value = 3;
    }

    // Counts the manager's first-byte callback on the way. `during` is called again and again
    // while the phase runs, so it has to test a condition itself before it acts.
    std::optional<Outcome> run_phase(DownloadTestManager& manager, Mode mode,
                                     const std::function<void()>& during = {}) {
        return drive([&] { return manager.run(mode, [this] { ++first_byte_calls; }); }, during);
    }

    int first_byte_calls = 0;
};

TEST_F(DownloadPhase, DurationPhaseFillsTheLiveRecordFromEveryServer) {
    MeasurementPeer first(peer_options("loopback-a", 2'000'000));
    MeasurementPeer second(peer_options("loopback-b", 2'000'000));
    use_peer(11, first);
    use_peer(22, second);

    DownloadTestManager manager(nullptr, data, run_state, events);
    ASSERT_EQ(run_phase(manager, Mode::Duration), Outcome::Done);

    const auto& record = *data.test->speed->download;
    EXPECT_EQ(record.threads, 3);
    EXPECT_GT(record.bytesTransferred, 0U);
    EXPECT_GT(record.averageIncludingSlowStart, 0);
    EXPECT_GT(record.averageExcludingSlowStart, 0);
    EXPECT_FALSE(record.samples.empty());
    EXPECT_GT(record.duration, 0U);
    // Both totals start at zero in a new fixture, so they have to agree after one phase.
    EXPECT_EQ(data.test->globalBytesTransferred, record.bytesTransferred);
    EXPECT_EQ(record.serverIdentifiers, (std::vector<std::string>{"loopback-a", "loopback-b"}));
    ASSERT_EQ(record.serversStats.size(), 2U);
    for (const auto& entry : record.serversStats) {
        EXPECT_GT(entry.bytesTransferred, 0U) << entry.server.serverId;
        EXPECT_EQ(entry.tag, "zelto-measurement-peer");
        // Every server gets an entry for each sample of the phase, so the lists can be matched by
        // index.
        EXPECT_EQ(entry.samples.size(), record.samples.size());
    }
    EXPECT_EQ(record.serversStats[0].server.serverId, 11U);
    EXPECT_TRUE(manager.connection_id_matched());
    // Once for the phase, although three connections each receive a first byte.
    EXPECT_EQ(first_byte_calls, 1);
    for (const int id : {zelto::ZeltoEventTestSpeedDownloadStreamOpened,
                         zelto::ZeltoEventTestSpeedDownloadThreadFirstByteReceived,
                         zelto::ZeltoEventTestSpeedDownloadRegularPeriod,
                         zelto::ZeltoEventTestSpeedDownloadNewSample}) {
        EXPECT_TRUE(recorder.contains(id)) << id;
    }

    // Every request of the phase names the same phase and the same agent;
    // connection i goes to server i mod 2.
    std::map<std::string, std::set<std::string>> threads_by_peer;
    for (const auto* peer : {&first, &second}) {
        for (const auto& request : peer->requests()) {
            EXPECT_EQ(request.header("User-Agent"),
                      "zelto-desktop-Download-Test/App:zelto.desktop-3.2.1/Engine:4.15.11.1");
            EXPECT_EQ(request.connection_id, manager.connection_id());
            EXPECT_EQ(request.header("Connection"), "close");
            // A set, because a connection that has read its whole body may ask again under the
            // same number within one phase.
            threads_by_peer[peer == &first ? "first" : "second"].insert(
                query_value(request.target, "th"));
        }
    }
    // With three connections on two servers, 0 and 2 go to the first and 1 goes to the second.
    EXPECT_EQ(threads_by_peer["first"], (std::set<std::string>{"0", "2"}));
    EXPECT_EQ(threads_by_peer["second"], (std::set<std::string>{"1"}));
}

TEST_F(DownloadPhase, FilePhaseEndsOnceTheAnnouncedLengthArrived) {
    MeasurementPeer peer(peer_options("loopback-a", 300'000));
    use_peer(5, peer);
    auto& settings = data.test->config.speed.download;
    // One connection, so a single body of 300000 bytes is the whole file. The 30 seconds are far
    // more than that needs on loopback, which leaves the size as the reason for the end.
    settings.threads.value = 1;
    settings.duration.value = 30'000;

    DownloadTestManager manager(nullptr, data, run_state, events);
    ASSERT_EQ(run_phase(manager, Mode::File), Outcome::Done);

    const auto& record = *data.test->speed->download;
    // The body is the lower bound; the count may exceed it.
    EXPECT_GE(record.bytesTransferred, 300'000U);
    ASSERT_FALSE(record.samples.empty());
    EXPECT_EQ(record.samples.back().sizeProgressIncludingSlowStart, 100.0);
    EXPECT_NE(data.test->speed->status, zelto::TestStatusTimeout);
}

// Interrupting joins every task thread; repeated phases leave no thread and
// no descriptor behind.
TEST_F(DownloadPhase, InterruptedPhasesJoinTheirThreadsAndLeakNothing) {
    MeasurementPeerOptions options = peer_options("loopback-a", 0);
    options.download_size.reset();  // endless bodies: the tasks never finish on their own
    MeasurementPeer peer(options);
    use_peer(1, peer);
    use_peer(2, peer);
    // Long enough that only the cancel in the hook can end a round.
    data.test->config.speed.download.duration.value = 60'000;

    std::optional<std::size_t> descriptors;
    std::optional<std::size_t> threads;
    for (int round = 0; round < 3; ++round) {
        DownloadTestManager manager(nullptr, data, run_state, events);
        // The recorder keeps counting across rounds, so each round measures from its own start.
        // With 3 samples before it, the cancel comes once the count reaches 6, that is after three
        // new ones.
        const long samples_before = recorder.count(zelto::ZeltoEventTestSpeedDownloadNewSample);
        const auto result = run_phase(manager, Mode::Duration, [&] {
            if (recorder.count(zelto::ZeltoEventTestSpeedDownloadNewSample) > samples_before + 2) {
                manager.cancel(utils::event_loop::ResumeReason::Interrupted);
            }
        });
        ASSERT_EQ(result, Outcome::Cancelled) << "round " << round;
        // Shows that data was flowing when the phase was cut, so there were busy threads to join.
        EXPECT_GT(data.test->speed->download->bytesTransferred, 0U);
        if (!descriptors) {
            // The first round sets up what lives on (loggers, the resolver).
            descriptors = zelto_test::speed::count_entries("/proc/self/fd");
            threads = zelto_test::speed::count_entries("/proc/self/task");
            continue;
        }
        // Compared while this round's manager still exists, just as when the first round's counts
        // were taken. Descriptors and threads may take a moment to disappear, hence the polling
        // for up to 5 seconds; fewer than before is fine.
        EXPECT_TRUE(loop.run_until(
            [&] { return zelto_test::speed::count_entries("/proc/self/fd") <= *descriptors; }, 5s))
            << "round " << round;
        EXPECT_TRUE(loop.run_until(
            [&] { return zelto_test::speed::count_entries("/proc/self/task") <= *threads; }, 5s))
            << "round " << round;
    }
}

TEST_F(DownloadPhase, NonOkRepliesAreStreamErrorsAndTheTaskRetries) {
    MeasurementPeer peer(peer_options("loopback-a", 1000));
    use_peer(1, peer, "?status=302");
    data.test->config.speed.download.threads.value = 1;

    DownloadTestManager manager(nullptr, data, run_state, events);
    const auto result = run_phase(manager, Mode::Duration, [&] {
        // Three requests from a single connection slot mean that two were given up and tried
        // again. The third may still be open at the cancel, so the check below asks for at least
        // two errors.
        if (peer.requests().size() >= 3) {
            manager.cancel(utils::event_loop::ResumeReason::Interrupted);
        }
    });
    EXPECT_EQ(result, Outcome::Cancelled);
    EXPECT_GE(recorder.count(zelto::ZeltoEventTestSpeedDownloadStreamError), 2);
    // The bytes of a 302 reply do not count as a first byte, neither as an event nor for the
    // callback.
    EXPECT_FALSE(recorder.contains(zelto::ZeltoEventTestSpeedDownloadThreadFirstByteReceived));
    EXPECT_EQ(first_byte_calls, 0);
}

// A phase that cannot start a task ends with its error at once instead of
// waiting for a first connection.
TEST_F(DownloadPhase, APhaseWithoutTasksEndsWithItsError) {
    MeasurementPeer peer(peer_options("loopback-a", 1000));
    struct Case {
        const char* name;
        std::uint8_t threads;
        std::vector<std::string> urls;  // one server each
    };
    // In the last case the first server is usable, yet the phase fails as a whole and opens no
    // stream to it.
    const std::vector<Case> cases{
        {"no thread", 0, {peer.download_url()}},
        {"no server", 3, {}},
        {"bad url on the second server", 3, {peer.download_url(), "not a url"}},
    };
    for (const Case& c : cases) {
        data.test->config.speed.download.threads.value = c.threads;
        // The run state outlives a case, so the servers of the previous one have to go. Ids then
        // count from 1 again.
        run_state.servers.clear();
        for (const std::string& url : c.urls) {
            run_state.servers.push_back(server(run_state.servers.size() + 1, url, ""));
        }
        DownloadTestManager manager(nullptr, data, run_state, events);
        EXPECT_EQ(run_phase(manager, Mode::Duration), Outcome::Failed) << c.name;
        // Event ids are not cleared between cases, so a stream opened by an earlier case would
        // fail here too.
        EXPECT_FALSE(recorder.contains(zelto::ZeltoEventTestSpeedDownloadStreamOpened)) << c.name;
    }
}

}  // namespace
