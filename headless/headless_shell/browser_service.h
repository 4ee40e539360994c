// headless_shell::BrowserService: the shell's side of the library's channels.
// It serves headless.mojom.Browser on the connection named on the command
// line and, once Observe has been answered, calls
// headless.mojom.BrowserObserver on the connection that answer handed over:
// page events, console messages, page messages, log lines and frames (lent in
// the frame pool's buffers until the library's Done).
//
// A message that fails validation closes the Browser connection (logged with
// the interface's name); a closed Browser connection ends the shell.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "headless/libpage_probe/internal/ipc/child_side.h"
#include "headless/libpage_probe/internal/ipc/connection.h"
#include "page_events.h"
#include "page_session.h"
#include "poll_loop.h"
#include "shell_log.h"

namespace headless_shell {

class BrowserService final : public PageEvents {
public:
    struct Handlers {
        // Observe arrived: call `answer` when the page is ready to load; the
        // observer exists from then on.
        std::function<void(const ObserveRequest& request, std::function<void()> answer)> observe;
        std::function<void(const std::string& script, std::function<void(std::string)> done)>
            execute;
        // Shutdown came: end what the shell runs; the answer goes out when
        // this returns, so that the library's wait for the process starts
        // when nothing is left to do but exit.
        std::function<void()> shutdown;
        // The library's end went away (or broke the protocol).
        std::function<void()> disconnected;
    };

    BrowserService(PollLoop& loop, page_probe::ipc::Connection browser, const ShellLog& log,
                   std::uint32_t width, std::uint32_t height, Handlers handlers);
    BrowserService(const BrowserService&) = delete;
    BrowserService& operator=(const BrowserService&) = delete;
    ~BrowserService() override;

    bool observer_connected() const { return observer_.is_open(); }
    bool page_reported() const { return page_reported_; }
    // OnBrowserLog, once the observer is connected.
    void browser_log(const std::string& line);
    // Writes out whatever is queued on both connections (blocking), before
    // the shell ends.
    void flush();

    void page_loaded(const PageResult& result) override;
    void page_load_failed() override;
    void console_message(const ConsoleMessage& message) override;
    void page_message(const std::string& text) override;
    std::optional<FrameSlot> take_frame_slot() override;
    void send_frame(const FrameSlot& slot, std::int64_t timestamp_us) override;
    void give_back_frame_slot(const FrameSlot& slot) override;

private:
    void on_browser_readable();
    void on_observer_event(short revents);
    void handle(page_probe::ipc::Message& message);
    void send_to_browser(page_probe::ipc::Message message);
    void send_to_observer(page_probe::ipc::Message message);
    void update_watch(page_probe::ipc::Connection& connection);
    void disconnect(const std::string& why);

    PollLoop& loop_;
    page_probe::ipc::Connection browser_;
    page_probe::ipc::Connection observer_;
    const ShellLog& log_;
    std::uint32_t width_;
    std::uint32_t height_;
    Handlers handlers_;
    std::optional<page_probe::ipc::FramePool> frames_;
    std::uint64_t next_frame_request_ = 1;
    bool page_reported_ = false;
    bool disconnected_ = false;
    bool shut_down_ = false;  // Shutdown came: the library's leaving is expected
    bool dropping_ = false;   // observer messages are being dropped
};

}  // namespace headless_shell
