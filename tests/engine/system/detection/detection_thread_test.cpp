// The scanning thread: it scans at once, hands every result to its callback,
// and a stop ends it without waiting out the period.
#include "engine/system/detection/detection_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

#include "engine/system/fakes/scripted_probe.h"

namespace {

using namespace detection::network;
using namespace std::chrono_literals;
using zelto_test::Machine;
using zelto_test::ScriptedProbe;

// A probe scripted with one machine that has an address on eth0, so that a scan finds a current
// interface.
std::shared_ptr<ScriptedProbe> onlineProbe() {
    Machine machine;
    machine.address("eth0", "10.0.0.5");
    return std::make_shared<ScriptedProbe>(std::vector<Machine>{machine});
}

// With an hour between scans, these tests end only because a stop cuts the
// wait short.
TEST(DetectionThreadTest, AStopWakesTheWaitAtOnce) {
    auto probe = onlineProbe();
    std::atomic<int> results{0};
    std::atomic<bool> sawInterface{false};
    {
        // The inner scope makes the destructor do the stopping. The counters are declared outside
        // because the callback writes to them from the other thread until that destructor returns.
        DetectionThread thread(
            probe,
            [&](const ScanResult& scan) {
                sawInterface = scan.currentInterface.has_value();
                ++results;
            },
            1h);
        // The first result arrives although the period is an hour, so the scan does not wait for a
        // period to pass first.
        while (results.load() == 0) {
            std::this_thread::yield();
        }
    }
    // Exactly one: waking the wait must end the thread and not set off another scan.
    EXPECT_EQ(results.load(), 1);
    EXPECT_TRUE(sawInterface.load());
    EXPECT_EQ(probe->prepared.load(), 1);
}

TEST(DetectionThreadTest, AStopDuringAScanEndsAfterItsCallback) {
    auto probe = onlineProbe();
    std::atomic<int> results{0};
    std::atomic<bool> inCallback{false};
    std::atomic<bool> release{false};
    DetectionThread thread(
        probe,
        [&](const ScanResult&) {
            // The callback announces itself and then blocks, which holds the thread in the middle
            // of a scan's delivery while the test asks for the stop.
            inCallback = true;
            while (!release.load()) {
                std::this_thread::yield();
            }
            ++results;
        },
        1h);
    while (!inCallback.load()) {
        std::this_thread::yield();
    }
    // This must return while the callback is still blocked, since the release is only given
    // afterwards. The stop below then waits, so the count is final when it is read.
    thread.request_stop();
    release = true;
    thread.stop();
    EXPECT_EQ(results.load(), 1);
}

TEST(DetectionThreadTest, ScansRepeatAfterThePeriod) {
    auto probe = onlineProbe();
    std::atomic<int> results{0};
    DetectionThread thread(
        probe, [&](const ScanResult&) { ++results; }, 1ms);
    while (results.load() < 3) {
        std::this_thread::yield();
    }
    thread.stop();
    const int seen = results.load();
    // A second stop is allowed and changes nothing. The count taken after the first one must not
    // move, although the period is a single millisecond.
    thread.stop();
    EXPECT_EQ(results.load(), seen);
}

TEST(DetectionThreadTest, AnEmptyCallbackIsRefused) {
    // An empty callback is turned down when the thread is constructed, not when the first result
    // is due.
    EXPECT_THROW(DetectionThread(onlineProbe(), DetectionThread::Callback{}),
                 std::bad_function_call);
}

}  // namespace
