// page_probe::pimpl::Browser: the host behind a Browser handle. It owns the
// child process, the library thread's loop and the connections: Browser
// (calls to the child), the observer (the child's events) and one callbacks
// connection per frame lent to the listener.
//
// Everything but stop(), post_task(), post_delayed_task() and the frames'
// release function runs on the library thread; those four only post to the
// loop.
//
// run() ends when the child answers Shutdown, when the Browser connection
// closes or breaks (a bad message closes it too) and when the child process
// ends; script results still pending are then dropped. A bad message on the
// observer closes the observer only: events stop, run() goes on until stop().
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "headless/libpage_probe/internal/browser/child_process.h"
#include "headless/libpage_probe/internal/browser/frame_mappings.h"
#include "headless/libpage_probe/internal/browser/launch_folder.h"
#include "headless/libpage_probe/internal/browser/task_loop.h"
#include "headless/libpage_probe/internal/ipc/connection.h"
#include "headless/libpage_probe/internal/ipc/observer_interface.h"
#include "headless/libpage_probe/page_probe.h"

namespace page_probe::pimpl {

class Browser {
public:
    // Starts the child and sends Observe.
    static std::expected<std::unique_ptr<Browser>, BrowserErrorCode> launch(
        const std::string& executable_path, const char* page_url, const ImageConfig& image_config,
        BrowserListener& listener, const BrowserOptions& options);
    Browser(const Browser&) = delete;
    Browser& operator=(const Browser&) = delete;
    // Closes the connections, then waits for the child a second at a time,
    // killing it while it has not ended.
    ~Browser();

    void run();
    void stop();
    void post_task(Function<> task);
    void post_delayed_task(Function<> task, std::uint64_t delay_ms);
    void execute_javascript(const char* script, Function<const char*> on_result);

private:
    // One frame lent to the listener: the release function's user data.
    struct FrameHolder {
        Browser* host;
        internal::FrameMappings::Entry* mapping;
        ipc::Connection callbacks;
    };
    struct PendingReply {
        std::uint32_t ordinal;
        Function<const char*> on_result;  // ExecuteJavaScript only
    };

    Browser(BrowserListener& listener, const ImageConfig& image_config);

    void observe(const std::string& url, const std::string& second_url, const std::string& text);
    // Sends or queues; a failure is logged after `failure` and closes the connection.
    void send(ipc::Connection& connection, ipc::Message message, const char* failure);
    void watch_connection(ipc::Connection& connection, void (Browser::*on_message)(ipc::Message));

    void on_browser_ready(short revents);
    void on_observer_ready(short revents);
    void on_child_ended();
    void on_browser_message(ipc::Message message);
    void on_observer_message(ipc::Message message);
    // The events waiting on the observer, delivered now (the child has ended).
    void deliver_observed();
    void close_browser(bool quit);
    void close_observer();

    void on_frame(ipc::observer::OnFrame frame, std::uint64_t request_id);
    static void on_frame_release_async(void* holder);
    void release_frame(FrameHolder* holder);

    BrowserListener& listener_;
    ImageConfig image_config_;
    internal::TaskLoop loop_;
    // The child's TMPDIR; removed after the child has ended (members go in
    // reverse order).
    internal::LaunchFolder folder_;
    internal::ChildProcess child_;
    ipc::Connection browser_;
    ipc::Connection observer_;
    std::uint64_t next_request_id_ = 1;
    std::unordered_map<std::uint64_t, PendingReply> pending_;
    bool shutdown_sent_ = false;
    // How long `run` waits for the Shutdown answer; the headless shell answers
    // once chromium has ended, within a second or two on a loaded machine.
    static constexpr std::chrono::seconds kShutdownAnswerLimit{5};
    internal::FrameMappings mappings_;
    std::unordered_map<FrameHolder*, std::unique_ptr<FrameHolder>> frames_;
};

}  // namespace page_probe::pimpl
