#include "engine/system/detection/detection_thread.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <utility>

#include "engine/runtime/logging/engine_loggers.h"
#include "engine/system/detection/interface_scan.h"

namespace detection::network {

DetectionThread::DetectionThread(std::shared_ptr<system_probes::SystemProbe> probe,
                                 Callback callback, std::chrono::milliseconds period) {
    if (!callback) {
        throw std::bad_function_call();
    }
    thread_ = std::jthread(&DetectionThread::run, std::move(probe), std::move(callback), period);
}

DetectionThread::~DetectionThread() {
    stop();
}

void DetectionThread::request_stop() {
    thread_.request_stop();
}

void DetectionThread::stop() {
    if (thread_.joinable()) {
        thread_.request_stop();
        thread_.join();
    }
}

void DetectionThread::run(std::stop_token stop, std::shared_ptr<system_probes::SystemProbe> probe,
                          Callback callback, std::chrono::milliseconds period) {
    probe->prepareScanning();
    // Nothing notifies this variable: the wait ends at its deadline or, through
    // the stop token, at once when a stop is requested.
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    while (!stop.stop_requested()) {
        try {
            callback(scanInterfaces(*probe));
        } catch (const std::exception& failure) {
            // One lost scan; the next one comes a period later.
            logging::loggers::detection_network()->error("interface scan failed: {}",
                                                         failure.what());
        }
        const auto deadline = std::chrono::steady_clock::now() + period;
        wake.wait_until(lock, stop, deadline, [] { return false; });
    }
}

}  // namespace detection::network
