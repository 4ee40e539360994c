// detection::network::DetectionThread: the scanning thread. It scans the
// interfaces at once and then once per period, counted from the end of the
// previous callback, and hands every result to the callback on its own
// thread. The callback must only hand the result over (the detection task
// posts it to its loop).
//
// States and who moves between them:
//   scanning --request_stop(), any thread--> stopping
//   stopping --the thread leaves its loop--> ended
//   ended    --owner: stop() joins--> joined
// A stop requested during a scan ends the thread after that scan's callback,
// without a further wait; during the wait it wakes the thread at once. The
// destructor requests the stop and joins, so a thread never outlives its
// owner.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>

#include "engine/system/detection/detection_types.h"
#include "engine/system/probes/system_probe.h"

namespace detection::network {

class DetectionThread {
public:
    using Callback = std::function<void(const ScanResult&)>;

    // Starts the thread; the probe is used only by it from now on. An empty
    // callback throws std::bad_function_call; a thread that cannot start
    // throws std::system_error.
    DetectionThread(std::shared_ptr<system_probes::SystemProbe> probe, Callback callback,
                    std::chrono::milliseconds period = std::chrono::seconds(1));
    DetectionThread(const DetectionThread&) = delete;
    DetectionThread& operator=(const DetectionThread&) = delete;
    ~DetectionThread();

    // Asks the thread to stop; returns at once. Any thread.
    void request_stop();
    // Requests the stop and blocks until the thread has ended; does nothing
    // once stopped. Owner only.
    void stop();

private:
    static void run(std::stop_token stop, std::shared_ptr<system_probes::SystemProbe> probe,
                    Callback callback, std::chrono::milliseconds period);

    std::jthread thread_;
};

}  // namespace detection::network
