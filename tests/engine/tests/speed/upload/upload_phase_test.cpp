/*
 * Runs whole upload phases against measurement peers and compares two views of each: the live
 * record and events on the client side, and the requests the peer received. The fixture puts short
 * default settings into the shared data and run state, and a test adjusts them before it builds
 * its manager. The phase is then driven on the fixture's loop until it has an outcome, and only
 * afterwards are the record and the peer's requests read. Body lengths are the part size plus 228
 * bytes of multipart framing, a prefix of 204 and a suffix of 24.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/api/event_type.h"
#include "engine/tests/speed/transfer/phase_fixture.h"
#include "engine/tests/speed/upload/upload_test_manager.h"

namespace {

using namespace std::chrono_literals;
using test_manager::upload::Mode;
using test_manager::upload::UploadTestManager;
using zelto_test::peers::MeasurementPeer;
using zelto_test::peers::MeasurementPeerOptions;
using zelto_test::peers::MeasurementRequest;

class UploadPhase : public ::testing::Test, public zelto_test::speed::PhaseFixture {
protected:
    // Defaults for a quick phase: 600 in total with a slow start of 200 leaves time for the
    // regular period too. Tests that need other values overwrite them before they create the
    // manager.
    UploadPhase() {
        auto& settings = data.test->config.speed.upload;
        settings.duration.value = 600;
        settings.slowStartPeriod.value = 200;
        settings.threads.value = 2;
        run_state.upload.globalPartSize = 600'000;
    }

    // Runs the manager to its outcome and counts its first-byte callbacks. The during function can
    // be called many times while the phase runs, so an action meant to happen once needs a guard
    // of its own.
    std::optional<Outcome> run_phase(UploadTestManager& manager, Mode mode,
                                     const std::function<void()>& during = {}) {
        return drive([&] { return manager.run(mode, [this] { ++first_byte_calls; }); }, during);
    }

    // Returns copies of the upload requests alone, in the order the peer lists them, since a peer
    // can record requests to other endpoints as well.
    std::vector<MeasurementRequest> uploads(const MeasurementPeer& peer) const {
        std::vector<MeasurementRequest> found;
        for (const auto& request : peer.requests()) {
            if (request.endpoint == MeasurementRequest::Endpoint::upload) {
                found.push_back(request);
            }
        }
        return found;
    }

    // Random-looking bytes, shorter than a chunk, so that chunks repeat them.
    std::string payload = std::string(65535, 'q');
    // Counted over the fixture's life; one phase is expected to add exactly one, however many
    // tasks it has.
    int first_byte_calls = 0;
};

// Checks the order of choice: a non-zero override wins in both modes, then file mode takes the
// file size, and otherwise the threads share 16384 bytes.
TEST(UploadStartingPartSize, OverrideThenFileSizeThenSixteenKilobytesOverTheThreads) {
    struct Case {
        std::int64_t override_size;
        Mode mode;
        std::uint8_t threads;
        std::uint64_t expected;
    };
    // Shares are cut down to whole kilobytes and never fall below one: 16384 / 3 is 5461, which
    // gives 5120, and 16384 / 20 is 819, which gives 1024. Zero threads count as one, so nothing
    // is divided by zero.
    const Case cases[] = {
        {0, Mode::Duration, 8, 2048},        {0, Mode::Duration, 3, 5120},
        {0, Mode::Duration, 20, 1024},       {0, Mode::Duration, 1, 16384},
        {0, Mode::Duration, 0, 16384},       {0, Mode::File, 8, 300'000},
        {70'000, Mode::Duration, 8, 70'000}, {70'000, Mode::File, 1, 70'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "override " << c.override_size << " threads "
                                        << int{c.threads} << " file " << (c.mode == Mode::File));
        test::UploadTuning tuning;
        tuning.globalPartSize = c.override_size;
        zelto::pimpl::TestConfigSpeedUpload settings;
        settings.threads.value = c.threads;
        settings.fileSize.value = 300'000;
        EXPECT_EQ(test_manager::upload::startingPartSize(tuning, settings, c.mode), c.expected);
    }
}

// The full check of an ordinary phase, with two tasks on one server: first the record and events,
// then every request as it arrived.
TEST_F(UploadPhase, DurationPhaseSendsWellFormedPartsAndFillsTheLiveRecord) {
    MeasurementPeerOptions options;
    options.identifier = "loopback-up";
    MeasurementPeer peer(options);
    use_peer(7, peer);

    UploadTestManager manager(nullptr, data, run_state, events, payload);
    EXPECT_EQ(manager.part_size(), 600'000U);
    ASSERT_EQ(run_phase(manager, Mode::Duration), Outcome::Done);

    const auto& record = *data.test->speed->upload;
    EXPECT_EQ(record.threads, 2);
    EXPECT_GT(record.bytesTransferred, 0U);
    EXPECT_GT(record.averageIncludingSlowStart, 0);
    EXPECT_GT(record.averageExcludingSlowStart, 0);
    EXPECT_FALSE(record.samples.empty());
    // Holds because this is the only phase that adds to the global total. The single server's
    // share must equal the same number for a like reason.
    EXPECT_EQ(data.test->globalBytesTransferred, record.bytesTransferred);
    EXPECT_EQ(record.serverIdentifiers, std::vector<std::string>{"loopback-up"});
    EXPECT_EQ(record.serversStats.at(0).bytesTransferred, record.bytesTransferred);
    EXPECT_LT(manager.min_connection_time_ms(), std::numeric_limits<std::int64_t>::max());
    EXPECT_TRUE(manager.connection_id_matched());
    EXPECT_EQ(first_byte_calls, 1);
    for (const int id : {zelto::ZeltoEventTestSpeedUploadStreamOpened,
                         zelto::ZeltoEventTestSpeedUploadThreadFirstByteSent,
                         zelto::ZeltoEventTestSpeedUploadSlowStartPeriod,
                         zelto::ZeltoEventTestSpeedUploadRegularPeriod,
                         zelto::ZeltoEventTestSpeedUploadNewSample}) {
        EXPECT_TRUE(recorder.contains(id)) << id;
    }

    // The peer checks every body's layout; a complete part answers 200.
    const auto sent = uploads(peer);
    ASSERT_FALSE(sent.empty());
    std::set<std::string> content_types;
    std::size_t complete = 0;
    for (const auto& request : sent) {
        EXPECT_EQ(request.header("User-Agent"),
                  "zelto-desktop-Upload-Test/App:zelto.desktop-3.2.1/Engine:4.15.11.1");
        EXPECT_EQ(request.connection_id, manager.connection_id());
        EXPECT_EQ(request.header("Connection"), "keep-alive");
        // A request the end of the phase cut short has status 0 and an incomplete body, so the
        // lengths are checked only for answered ones: 600000 + 228 is 600228.
        if (request.status != 0) {
            EXPECT_EQ(request.status, 200) << request.target;
            EXPECT_EQ(request.header("Content-Length"), "600228");
            EXPECT_EQ(request.body_length, 600'228U);
            ++complete;
        }
        content_types.insert(request.header("Content-Type").value_or(""));
    }
    // Without this the checks above could pass with no part ever completed.
    EXPECT_GT(complete, 0U);
    // Each task has a boundary of its own.
    EXPECT_EQ(content_types.size(), 2U);
}

// The policy adds one byte after each 200, so part i carries 262147 + i bytes. A full chunk is
// 262144, which makes the first tails 3, 4 and 5 bytes long, shorter than a chunk's key. One
// thread keeps the requests in the order of their sizes.
TEST_F(UploadPhase, PartSizesFollowThePolicyAndTinyTailsKeepTheirLength) {
    MeasurementPeer peer;
    use_peer(7, peer);
    data.test->config.speed.upload.threads.value = 1;
    run_state.upload.globalPartSize = 262'147;  // one full chunk and a 3-byte tail

    UploadTestManager manager(nullptr, data, run_state, events, payload);
    manager.set_part_size_policy([](std::uint16_t status, std::int64_t, std::uint64_t size) {
        return status == 200 ? size + 1 : size;
    });
    ASSERT_EQ(run_phase(manager, Mode::Duration), Outcome::Done);

    const auto sent = uploads(peer);
    ASSERT_GE(sent.size(), 2U);
    // Leaves out the last request, which the end of the phase may have cut off. At least two were
    // required above, so at least one is compared.
    for (std::size_t i = 0; i + 1 < sent.size(); ++i) {
        EXPECT_EQ(sent[i].status, 200) << i;
        EXPECT_EQ(sent[i].body_length, 262'147U + i + 228) << i;
    }
    // Parts of one task share its kept-alive connection.
    EXPECT_EQ(sent.front().connection, sent.back().connection);
}

// Part size and file size are equal, so a single request carries the whole file. The duration is
// set far longer, so that the sent bytes and not the clock end the phase.
TEST_F(UploadPhase, FilePhaseEndsOnceTheFileWasSent) {
    MeasurementPeer peer;
    use_peer(3, peer);
    auto& settings = data.test->config.speed.upload;
    settings.threads.value = 1;
    settings.fileSize.value = 400'000;
    settings.duration.value = 30'000;
    run_state.upload.globalPartSize = 400'000;

    UploadTestManager manager(nullptr, data, run_state, events, payload);
    ASSERT_EQ(run_phase(manager, Mode::File), Outcome::Done);
    const auto& record = *data.test->speed->upload;
    EXPECT_GE(record.bytesTransferred, 400'000U);
    ASSERT_FALSE(record.samples.empty());
    EXPECT_EQ(record.samples.back().sizeProgressIncludingSlowStart, 100.0);
    ASSERT_EQ(uploads(peer).size(), 1U);
    EXPECT_EQ(uploads(peer)[0].status, 200);
}

// Starts with one task and asks for two more in mid-phase; the task indexes in the request targets
// show that all three really sent something.
TEST_F(UploadPhase, MoreTasksCanJoinARunningPhase) {
    MeasurementPeer peer;
    use_peer(1, peer);
    use_peer(2, peer);
    data.test->config.speed.upload.threads.value = 1;
    data.test->config.speed.upload.duration.value = 800;

    UploadTestManager manager(nullptr, data, run_state, events, payload);
    // Only the explicit request adds tasks here.
    manager.set_part_size_policy(
        [](std::uint16_t, std::int64_t, std::uint64_t size) { return size; });
    bool asked = false;
    ASSERT_EQ(
        run_phase(manager, Mode::Duration,
                  [&] {
                      // The first sample proves the phase is under way. The recorder keeps that
                      // event, so without the flag every later call would ask for two more tasks.
                      if (!asked && recorder.contains(zelto::ZeltoEventTestSpeedUploadNewSample)) {
                          asked = true;
                          manager.request_threads_creation(2);
                      }
                  }),
        Outcome::Done);
    EXPECT_EQ(manager.thread_count(), 0U);  // the phase is over
    std::set<std::string> threads;
    for (const auto& request : uploads(peer)) {
        threads.insert(request.target.substr(request.target.find("th=")));
    }
    std::set<std::string> indexes;
    for (const auto& t : threads) {
        // Cuts the index out of the target's tail: in "th=2&..." the ampersand is at 4, so one
        // character is taken from position 3.
        indexes.insert(t.substr(3, t.find('&') - 3));
    }
    EXPECT_EQ(indexes, (std::set<std::string>{"0", "1", "2"}));
    // Server 2 got its first task while the phase ran.
    EXPECT_GT(data.test->speed->upload->serversStats.at(1).bytesTransferred, 0U);
}

// Without a policy the upload control answers on the task threads, under
// the manager's lock, and the tasks it asks for start on the phase's loop:
// each doubling of the threads halves the part size.
TEST_F(UploadPhase, TheUploadControlAddsTasksAndHalvesThePartsOfARunningPhase) {
    // One server takes all the tasks, so every request of the phase is found at this one peer.
    MeasurementPeer peer;
    use_peer(1, peer);
    auto& settings = data.test->config.speed.upload;
    settings.threads.value = 1;
    settings.duration.value = 1500;
    // Every part past the quiet time counts as slow and fast enough to
    // double the threads, up to 4.
    run_state.upload.globalPartSize = 4'000'000;
    run_state.upload.maxBlockSize = 4'000'000;
    // Allows two doublings, 1 to 2 to 4 threads, while the parts go from 4000000 to 2000000 to
    // 1000000 bytes.
    run_state.upload.maxThreads = 4;
    run_state.upload.elapsedTimeThreshold = 0;
    run_state.upload.bitrateThreshold = 0;

    UploadTestManager manager(nullptr, data, run_state, events, payload);
    ASSERT_EQ(run_phase(manager, Mode::Duration), Outcome::Done);

    std::set<std::string> indexes;
    std::set<std::uint64_t> sizes;
    for (const auto& request : uploads(peer)) {
        const std::string thread = request.target.substr(request.target.find("th=") + 3);
        indexes.insert(thread.substr(0, thread.find('&')));
        // Only complete parts tell their size. Taking off the 228 framing bytes turns the body
        // length back into the part size.
        if (request.status == 200) {
            sizes.insert(request.body_length - 228);
        }
    }
    // Indexes 0 to 3 and no others show that the growth stopped at the limit of 4. The first and
    // last part sizes must have been sent in full.
    EXPECT_EQ(indexes, (std::set<std::string>{"0", "1", "2", "3"}));
    EXPECT_TRUE(sizes.contains(4'000'000U));
    EXPECT_TRUE(sizes.contains(1'000'000U));
    EXPECT_EQ(manager.part_size(), 1'000'000U);
}

// Repeats a cancelled phase three times and compares the process's open descriptors and threads
// after each round with those after the first.
TEST_F(UploadPhase, InterruptedPhasesJoinTheirThreadsAndLeakNothing) {
    MeasurementPeer peer;
    use_peer(1, peer);
    // Long enough that the cancel, not the clock, ends each round.
    data.test->config.speed.upload.duration.value = 60'000;

    std::optional<std::size_t> descriptors;
    std::optional<std::size_t> threads;
    for (int round = 0; round < 3; ++round) {
        UploadTestManager manager(nullptr, data, run_state, events, payload);
        // The recorder lives through all rounds, so each one counts from where the last left off.
        // The cancel comes once three new samples have arrived, when the tasks are busy sending.
        const long before = recorder.count(zelto::ZeltoEventTestSpeedUploadNewSample);
        const auto result = run_phase(manager, Mode::Duration, [&] {
            if (recorder.count(zelto::ZeltoEventTestSpeedUploadNewSample) > before + 2) {
                manager.cancel(utils::event_loop::ResumeReason::Interrupted);
            }
        });
        ASSERT_EQ(result, Outcome::Cancelled) << "round " << round;
        // The first round only sets the baseline, so whatever a first run opens for good is not
        // taken for a leak. It is measured while the manager still exists, as in the later rounds.
        if (!descriptors) {
            descriptors = zelto_test::speed::count_entries("/proc/self/fd");
            threads = zelto_test::speed::count_entries("/proc/self/task");
            continue;
        }
        // The counts may drop a little after the phase has returned, so they are polled for up to
        // 5 s. Fewer entries than the baseline are fine.
        EXPECT_TRUE(loop.run_until(
            [&] { return zelto_test::speed::count_entries("/proc/self/fd") <= *descriptors; }, 5s))
            << "round " << round;
        EXPECT_TRUE(loop.run_until(
            [&] { return zelto_test::speed::count_entries("/proc/self/task") <= *threads; }, 5s))
            << "round " << round;
    }
}

// A server is listed, so the list is not empty and the zero thread count is what leaves the phase
// without tasks. It must then return Failed rather than wait for tasks that never start.
TEST_F(UploadPhase, APhaseWithoutTasksEndsWithItsError) {
    data.test->config.speed.upload.threads.value = 0;
    run_state.servers.push_back(server(1, "", "http://127.0.0.1:9/upload"));
    UploadTestManager manager(nullptr, data, run_state, events, payload);
    EXPECT_EQ(run_phase(manager, Mode::Duration), Outcome::Failed);
}

}  // namespace
