// page_probe_fake_child: a stand-in for headless_shell that speaks the IPC and
// does what the script in PAGE_PROBE_FAKE_SCRIPT says, step by step (steps
// separated by ";", words by spaces). It reports through OnBrowserLog, so a
// test sees its view as on_browser_log lines.
//
//   observe            wait for Observe and answer it (before: no logging)
//   observe-silent     wait for Observe and never answer it
//   echo-observe       log "url=<url>", "second=<second url>", "text=<text>"
//   argv               log "argv <argument>" for every argument
//   pid                log "pid <process id>"
//   tmpdir             leave a folder with a file in TMPDIR, as chromium does,
//                      and log "tmpdir <TMPDIR>"
//   exit <code>        end at once with <code>
//   log <text>, send <text>, load-error, loaded <load> <fcp> <bytes> <status>
//   console <level> <line> <source> <text>   (any level, 4 included)
//   keys <k>=<v>,...   OnKeyValues in the order given
//   keys-unequal       OnKeyValues with two keys and one value
//   frames <n> <w>x<h> n frames from 3 buffers of w*h*4 bytes, waiting for a
//                      buffer while all are lent; pixel 0 holds the frame's
//                      number; each return is logged "done <buffer>" or
//                      "closed <buffer>" unless "quiet" follows
//   raw-frame <bytes> <w>x<h> <sealed|unsealed> [<timestamp us>]   one frame
//                      by hand; waits until it comes back and logs "done raw"
//                      or "closed raw"
//   await-returns      wait until every buffer is back, then log "returned"
//   bad-reply          answer a request that was never made
//   ignore-shutdown    from now on, Shutdown closes the connections and the
//                      process waits to be killed
//   mute-shutdown      from now on, Shutdown is never answered and the
//                      connections stay open
//   silent-scripts     from now on, ExecuteJavaScript is never answered
//   answers <a>|<b>|.. the next ExecuteJavaScript requests are answered with
//                      these texts in order ("*" the usual answer, "~" none,
//                      an empty text between two bars the empty answer);
//                      afterwards as before
//   script-console     from now on, every ExecuteJavaScript first sends the
//                      console message "script <script>" (level 1, line 1,
//                      source "fake-child")
//   answer-delay <ms>  from now on, every answer leaves <ms> after its request
//   scripts <n>        serve until <n> more ExecuteJavaScript requests came
//   hold-channel       start a process that keeps the connections open after
//                      this one ends, until the host closes its end
//   serve              answer requests until Shutdown or the host closes
//
// ExecuteJavaScript is answered with "result of <script>".
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "headless/libpage_probe/internal/ipc/browser_interface.h"
#include "headless/libpage_probe/internal/ipc/child_side.h"
#include "headless/libpage_probe/internal/ipc/frame_callbacks.h"
#include "headless/libpage_probe/internal/ipc/observer_interface.h"
#include "headless/libpage_probe/internal/ipc/shared_memory.h"

namespace {

using namespace page_probe::ipc;

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "fake child: %s\n", why.c_str());
    std::_Exit(70);
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, separator)) {
        parts.push_back(part);
    }
    return parts;
}

std::pair<std::uint32_t, std::uint32_t> size_of(const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos) {
        fail("bad size " + text);
    }
    return {static_cast<std::uint32_t>(std::stoul(text.substr(0, x))),
            static_cast<std::uint32_t>(std::stoul(text.substr(x + 1)))};
}

class FakeChild {
public:
    FakeChild(int argc, char** argv) : argc_(argc), argv_(argv) {
        auto browser = accept_browser_connection(argc, argv);
        if (!browser) {
            fail(browser.error());
        }
        browser_ = std::move(*browser);
    }

    void step(const std::string& line) {
        const std::vector<std::string> words = split(line, ' ');
        if (words.empty()) {
            return;
        }
        const std::string& command = words[0];
        const std::string rest =
            line.size() > command.size() ? line.substr(command.size() + 1) : "";
        if (command == "observe" || command == "observe-silent") {
            await_observe(command == "observe");
        } else if (command == "echo-observe") {
            log("url=" + observe_.url);
            log("second=" + observe_.second_url);
            log("text=" + observe_.text);
        } else if (command == "argv") {
            for (int i = 1; i < argc_; ++i) {
                log(std::string("argv ") + argv_[i]);
            }
        } else if (command == "pid") {
            log("pid " + std::to_string(::getpid()));
        } else if (command == "tmpdir") {
            const char* tmp = std::getenv("TMPDIR");
            const std::filesystem::path folder =
                std::filesystem::path(tmp != nullptr ? tmp : "") / "org.chromium.Chromium.fake";
            std::filesystem::create_directories(folder);
            std::ofstream(folder / "SingletonCookie") << "cookie";
            log(std::string("tmpdir ") + (tmp != nullptr ? tmp : ""));
        } else if (command == "exit") {
            std::_Exit(std::stoi(words.at(1)));
        } else if (command == "log") {
            log(rest);
        } else if (command == "send") {
            emit(observer::encode(observer::OnJavaScriptSendMessage{rest}));
        } else if (command == "load-error") {
            emit(observer::encode(observer::OnPageLoadError{}));
        } else if (command == "loaded") {
            emit(observer::encode(
                observer::OnPageLoaded{{std::stoll(words.at(1)), std::stoll(words.at(2)),
                                        std::stoll(words.at(3)), std::stoi(words.at(4))}}));
        } else if (command == "console") {
            std::string text;
            for (std::size_t i = 4; i < words.size(); ++i) {
                text += (i > 4 ? " " : "") + words[i];
            }
            emit(observer::encode(observer::OnConsoleMessage{
                static_cast<std::uint32_t>(std::stoul(words.at(1))), text,
                static_cast<std::uint32_t>(std::stoul(words.at(2))), words.at(3)}));
        } else if (command == "keys") {
            observer::OnKeyValues values;
            for (const std::string& pair : split(words.at(1), ',')) {
                const auto equals = pair.find('=');
                values.values.emplace_back(pair.substr(0, equals), pair.substr(equals + 1));
            }
            emit(observer::encode(values));
        } else if (command == "keys-unequal") {
            emit(unequal_key_values());
        } else if (command == "frames") {
            const auto [width, height] = size_of(words.at(2));
            send_frames(std::stoi(words.at(1)), width, height,
                        words.size() < 4 || words[3] != "quiet");
        } else if (command == "raw-frame") {
            const auto [width, height] = size_of(words.at(2));
            raw_frame(std::stoul(words.at(1)), width, height, words.at(3) == "sealed",
                      words.size() > 4 ? std::stoll(words[4]) : 0);
            while (raw_callbacks_.is_open()) {
                wait();
            }
        } else if (command == "await-returns") {
            while (pool_ && pool_->lent() > 0) {
                wait();
            }
            log("returned");
        } else if (command == "bad-reply") {
            send_browser(browser::encode(browser::ShutdownReply{}, 999));
        } else if (command == "ignore-shutdown") {
            ignore_shutdown_ = true;
        } else if (command == "mute-shutdown") {
            mute_shutdown_ = true;
        } else if (command == "silent-scripts") {
            silent_scripts_ = true;
        } else if (command == "answers") {
            for (const std::string& answer : split(rest, '|')) {
                answers_.push_back(answer);
            }
        } else if (command == "script-console") {
            script_console_ = true;
        } else if (command == "answer-delay") {
            answer_delay_ms_ = std::stoi(words.at(1));
        } else if (command == "scripts") {
            const std::uint64_t until = scripts_seen_ + std::stoull(words.at(1));
            while (scripts_seen_ < until) {
                wait();
            }
        } else if (command == "hold-channel") {
            hold_channel();
        } else if (command == "serve") {
            for (;;) {
                wait();
            }
        } else {
            fail("unknown step " + command);
        }
    }

private:
    void await_observe(bool answer) {
        auto message = browser_.receive_blocking();
        if (!message) {
            fail("no Observe: " + message.error().reason);
        }
        const std::uint64_t id = message->request_id;
        auto request = browser::decode_request(*message);
        if (!request || !std::holds_alternative<browser::Observe>(*request)) {
            fail("first request is no Observe");
        }
        observe_ = std::get<browser::Observe>(*request);
        if (!answer) {
            return;
        }
        auto observer = answer_observe(browser_, id);
        if (!observer) {
            std::_Exit(0);  // the host is gone already
        }
        observer_ = std::move(*observer);
        observed_ = true;
        browser_.flush_all();
    }

    void emit(Message message) {
        if (!observer_.is_open()) {
            if (!observed_) {
                fail("no observer yet");
            }
            return;  // closed by the host
        }
        if (auto sent = observer_.send(std::move(message)); !sent) {
            // The host closed the observer (after a bad message, say): stay on
            // to answer the Browser connection.
            observer_.close();
            return;
        }
        observer_.flush_all();
    }

    void log(const std::string& line) { emit(observer::encode(observer::OnBrowserLog{line})); }

    void answer_script(const std::string& script, std::uint64_t id) {
        ++scripts_seen_;
        if (script_console_) {
            emit(observer::encode(
                observer::OnConsoleMessage{1, "script " + script, 1, "fake-child"}));
        }
        std::optional<std::string> answer;
        if (!answers_.empty()) {
            const std::string next = std::move(answers_.front());
            answers_.pop_front();
            if (next == "*") {
                answer = "result of " + script;
            } else if (next != "~") {
                answer = next;
            }
        } else if (!silent_scripts_) {
            answer = "result of " + script;
        }
        if (!answer) {
            return;
        }
        if (answer_delay_ms_ > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(answer_delay_ms_));
        }
        send_browser(browser::encode(browser::ExecuteJavaScriptReply{*answer}, id));
    }

    void send_browser(Message message) {
        if (browser_.send(std::move(message))) {
            browser_.flush_all();
        }
    }

    Message unequal_key_values() {
        Encoder encoder;
        const std::size_t root = encoder.add_struct(16);
        const std::size_t map = encoder.add_struct(24);
        encoder.point(root + 8, map);
        const std::size_t keys = encoder.add_array(8, 2);
        encoder.point(map + 8, keys);
        encoder.put_string(keys + 8, "a");
        encoder.put_string(keys + 16, "b");
        const std::size_t values = encoder.add_array(8, 1);
        encoder.point(map + 16, values);
        encoder.put_string(values + 8, "1");
        return encoder.finish(observer::kOnKeyValues, 0, 0);
    }

    void send_frames(int count, std::uint32_t width, std::uint32_t height, bool report) {
        report_returns_ = report;
        const std::size_t bytes = std::size_t{width} * height * 4;
        if (!pool_ || pool_->buffer_bytes() != bytes) {
            auto pool = FramePool::create(bytes);
            if (!pool) {
                fail("no frame buffers: " + pool.error().message());
            }
            pool_ = std::move(*pool);
        }
        for (int n = 0; n < count; ++n) {
            std::optional<std::size_t> index;
            while (!(index = pool_->free_buffer())) {
                wait();
            }
            const auto number = static_cast<std::uint32_t>(frames_sent_++);
            std::memcpy(pool_->pixels(*index).data(), &number, sizeof number);
            const observer::FrameInfo info{std::int64_t{number} * 1000,
                                           observer::PixelFormat::kBgra, width, height};
            if (auto sent = pool_->send(*index, info, observer_, next_id_++); !sent) {
                fail("frame not sent: " + sent.error().message());
            }
            observer_.flush_all();
        }
    }

    void raw_frame(std::size_t bytes, std::uint32_t width, std::uint32_t height, bool sealed,
                   std::int64_t timestamp_us) {
        auto memory = create_memory(bytes, "fake-frame");
        if (!memory || (sealed && !add_seals(memory->get(), kSizeSeals))) {
            fail("no raw frame memory");
        }
        auto region = reopen_read_only(memory->get());
        auto ends = Connection::socket_pair();
        if (!region || !ends) {
            fail("no raw frame");
        }
        emit(observer::encode(
            observer::OnFrame{std::move(*region),
                              {timestamp_us, observer::PixelFormat::kBgra, width, height},
                              std::move(ends->first)},
            next_id_++));
        raw_callbacks_ = Connection(std::move(ends->second));
    }

    // The holder outlives this process and keeps the connections open until
    // the host closes its end of the Browser connection (30 s at most).
    void hold_channel() {
        if (::fork() == 0) {
            ::alarm(30);
            pollfd hangup{browser_.fd(), 0, 0};
            while (::poll(&hangup, 1, -1) <= 0 || (hangup.revents & POLLHUP) == 0) {
            }
            std::_Exit(0);
        }
    }

    // One round of waiting: requests on the Browser connection, replies on
    // the observer, frame buffers coming back.
    void wait() {
        std::vector<pollfd> fds{{browser_.fd(), POLLIN, 0}};
        if (observer_.is_open()) {
            fds.push_back({observer_.fd(), POLLIN, 0});
        }
        if (raw_callbacks_.is_open()) {
            fds.push_back({raw_callbacks_.fd(), POLLIN, 0});
        }
        if (pool_) {
            for (int fd : pool_->lent_descriptors()) {
                fds.push_back({fd, POLLIN, 0});
            }
        }
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            return;
        }
        serve_browser();
        while (observer_.is_open()) {
            auto reply = observer_.receive();
            if (!reply) {
                observer_.close();
                break;
            }
            if (!*reply) {
                break;
            }
        }
        if (raw_callbacks_.is_open()) {
            auto received = raw_callbacks_.receive();
            if (!received || *received) {
                log(received ? "done raw" : "closed raw");
                raw_callbacks_.close();
            }
        }
        if (pool_) {
            for (const FramePool::Returned& returned : pool_->collect_returns()) {
                if (report_returns_) {
                    log((returned.done ? "done " : "closed ") + std::to_string(returned.index));
                }
            }
        }
    }

    void serve_browser() {
        for (;;) {
            auto message = browser_.receive();
            if (!message) {
                std::_Exit(0);  // the host closed: nothing more to do
            }
            if (!*message) {
                return;
            }
            const std::uint64_t id = (*message)->request_id;
            auto request = browser::decode_request(**message);
            if (!request) {
                fail("bad request: " + request.error().reason);
            }
            if (auto* script = std::get_if<browser::ExecuteJavaScript>(&*request)) {
                answer_script(script->script, id);
            } else if (std::holds_alternative<browser::Shutdown>(*request)) {
                if (mute_shutdown_) {
                    continue;
                }
                if (ignore_shutdown_) {
                    browser_.close();
                    observer_.close();
                    for (;;) {
                        ::pause();
                    }
                }
                send_browser(browser::encode(browser::ShutdownReply{}, id));
                std::_Exit(0);
            }
        }
    }

    int argc_;
    char** argv_;
    Connection browser_;
    Connection observer_;
    Connection raw_callbacks_;
    browser::Observe observe_;
    std::optional<FramePool> pool_;
    std::uint64_t next_id_ = 1;
    std::uint64_t frames_sent_ = 0;
    bool observed_ = false;
    bool report_returns_ = true;
    bool ignore_shutdown_ = false;
    bool mute_shutdown_ = false;
    bool silent_scripts_ = false;
    std::deque<std::string> answers_;
    bool script_console_ = false;
    int answer_delay_ms_ = 0;
    std::uint64_t scripts_seen_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    ::signal(SIGPIPE, SIG_IGN);
    FakeChild child(argc, argv);
    const char* script = std::getenv("PAGE_PROBE_FAKE_SCRIPT");
    for (const std::string& step : split(script != nullptr ? script : "observe;serve", ';')) {
        child.step(step.substr(step.find_first_not_of(' ') == std::string::npos
                                   ? step.size()
                                   : step.find_first_not_of(' ')));
    }
    // A script that ends without serving waits for the host to close.
    child.step("serve");
    return 0;
}
