/*
 * Ties one chromium process and its page to the connection of the library that uses it, all on a
 * single event loop. Two things happen independently, the page getting prepared and the library
 * asking to observe it, and the later one sets the load going. A failed chromium does not end the
 * shell: the failure is kept, reported once the library listens, and requests are still answered.
 * Log lines written before then are saved and sent after the answer to Observe.
 */
#include "shell.h"

#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>

#include "browser_service.h"
#include "chromium_process.h"
#include "devtools_connection.h"
#include "page_session.h"
#include "poll_loop.h"
#include "shell_log.h"
#include "trusted_authorities.h"

namespace headless_shell {
namespace {

// Chromium is not asked to close: it takes most of a second to, and nothing
// of its profile is kept. Its processes are killed at once.
constexpr std::chrono::milliseconds kChromiumGrace{0};

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

class Shell {
public:
    // handlers() runs while service_ is being built, so it may only create lambdas that hold
    // `this`; the members declared after service_ do not exist yet.
    Shell(const ShellCommandLine& command_line, page_probe::ipc::Connection browser,
          const ShellSettings& settings)
        : command_line_(command_line),
          settings_(settings),
          service_(loop_, std::move(browser), log_, command_line.width, command_line.height,
                   handlers()) {
        // Set in the body, when service_ is there to receive the lines.
        log_.forward_to([this](const std::string& line) { service_.browser_log(line); });
    }

    int run() {
        for (const std::string& dropped : command_line_.dropped) {
            log_.line("ignored switch " + dropped);
        }
        start_chromium();
        loop_.run();
        // After a Shutdown request this has already run and does nothing; after a disconnect it is
        // what stops chromium. The flush comes last, as the loop no longer runs to send what is
        // left.
        end_chromium();
        service_.flush();
        return 0;
    }

private:
    BrowserService::Handlers handlers() {
        return BrowserService::Handlers{
            .observe =
                [this](const ObserveRequest& request, std::function<void()> answer) {
                    // Kept together with its answer, since the page may not be prepared yet;
                    // proceed() takes it up now or when prepare() finishes.
                    pending_observe_.emplace(request, std::move(answer));
                    proceed();
                },
            .execute =
                [this](const std::string& script, std::function<void(std::string)> done) {
                    // Scripts that come too early or after a failure get an empty result at once,
                    // so the caller is not left waiting.
                    if (session_ && prepared_ && !failure_) {
                        session_->evaluate(script, std::move(done));
                    } else {
                        done({});
                    }
                },
            .shutdown =
                [this] {
                    end_chromium();
                    loop_.quit();
                },
            .disconnected = [this] { loop_.quit(); },
        };
    }

    void start_chromium() {
        std::vector<std::string> authorities;
        if (!settings_.extra_ca_file.empty()) {
            if (auto read = read_pem_certificates(settings_.extra_ca_file)) {
                authorities = std::move(*read);
            } else {
                // Not fatal: chromium starts without the extra authorities.
                note("ZELTO_EXTRA_CA_FILE: " + read.error());
            }
        }
        auto started = ChromiumProcess::start(settings_.chromium, command_line_.chromium_switches,
                                              "about:blank", authorities);
        if (!started) {
            fail("chromium did not start: " + started.error());
            return;
        }
        chromium_ = std::move(*started);
        for (const RefusedAuthority& refused : chromium_->refused_authorities()) {
            note("ZELTO_EXTRA_CA_FILE: " + describe(refused));
        }
        // Created before session_ and reset after it, so events can arrive while there is no
        // session; hence the check in the callback.
        devtools_.emplace(
            loop_, log_, chromium_->to_browser(), chromium_->from_browser(),
            [this](std::string_view method, const Json& params, std::string_view session) {
                if (session_) {
                    session_->on_event(method, params, session);
                }
            },
            [this] { fail("chromium ended"); });
        session_.emplace(loop_, *devtools_, service_, log_);
        session_->prepare(command_line_.width, command_line_.height,
                          [this](const std::string& error) {
                              if (!error.empty()) {
                                  fail("chromium could not open the page: " + error);
                                  return;
                              }
                              prepared_ = true;
                              proceed();
                          });
    }

    // Stops chromium and removes its profile. Callable more than once.
    void end_chromium() {
        // The reverse of the order of creation: the session uses the connection, and the
        // connection uses the pipe descriptors obtained from the process.
        session_.reset();
        devtools_.reset();
        if (chromium_) {
            chromium_->stop(kChromiumGrace);
            chromium_.reset();
        }
    }

    // Answers Observe once it has come and the page is prepared (or chromium
    // failed).
    void proceed() {
        // Called from both sides, when Observe arrives and when preparing ends or fails. The first
        // call returns here and the second goes on.
        if (!pending_observe_ || (!prepared_ && !failure_)) {
            return;
        }
        // Moved out and cleared before anything is answered, so a nested call finds nothing
        // pending and the answer is given once.
        auto [request, answer] = std::move(*pending_observe_);
        pending_observe_.reset();
        if (!failure_) {
            session_->observe(request, [this, answer = std::move(answer)] {
                answer();
                tell_unheard();
            });
            return;
        }
        // Same order as on the good path: the answer first, then the saved lines, then the failure
        // they explain.
        answer();
        tell_unheard();
        report_failure();
    }

    // A line of the shell's log that the library hears too, once it listens.
    void note(const std::string& text) {
        log_.line(text);
        // The log forwards each line to the service as well; a copy is kept only while no observer
        // is there to hear it.
        if (!service_.observer_connected()) {
            unheard_.push_back(text);
        }
    }

    // Logged to standard error already; now the library hears them too.
    void tell_unheard() {
        for (const std::string& line : unheard_) {
            service_.browser_log(line);
        }
        unheard_.clear();
    }

    // Chromium is gone or never came: the library hears it as soon as it
    // listens, and the shell serves it (scripts answer "") until Shutdown.
    void fail(const std::string& why) {
        // The first reason stands. Chromium ending after the page could not be opened would
        // otherwise be reported as a second failure.
        if (failure_) {
            return;
        }
        failure_ = why;
        note(why);
        // A connected observer can be told directly. Otherwise proceed() answers a waiting
        // Observe, or returns and leaves the failure for when one comes.
        if (service_.observer_connected()) {
            report_failure();
        } else {
            proceed();
        }
    }

    void report_failure() {
        // A page whose outcome was already reported does not get a second one when chromium ends
        // later.
        if (!service_.page_reported()) {
            service_.page_load_failed();
        }
    }

    // Both are references, so the caller's objects must outlive the Shell.
    const ShellCommandLine& command_line_;
    const ShellSettings& settings_;
    // The order of declaration matters: service_ is built from loop_ and log_, and on destruction
    // session_ goes before devtools_, and devtools_ before chromium_.
    PollLoop loop_;
    ShellLog log_;
    BrowserService service_;
    std::unique_ptr<ChromiumProcess> chromium_;
    std::optional<DevtoolsConnection> devtools_;
    std::optional<PageSession> session_;
    std::optional<std::pair<ObserveRequest, std::function<void()>>> pending_observe_;
    bool prepared_ = false;
    std::optional<std::string> failure_;
    // Lines of note() that came before the library listened.
    std::vector<std::string> unheard_;
};

}  // namespace

ShellSettings settings_from_environment() {
    ShellSettings settings;
    settings.chromium = environment("ZELTO_CHROMIUM_PATH");
    // An unset variable and an empty one both read as empty, so either selects the default.
    if (settings.chromium.empty()) {
        settings.chromium = kDefaultChromium;
    }
    settings.extra_ca_file = environment("ZELTO_EXTRA_CA_FILE");
    return settings;
}

int run_shell(const ShellCommandLine& command_line, page_probe::ipc::Connection browser,
              const ShellSettings& settings) {
    Shell shell(command_line, std::move(browser), settings);
    return shell.run();
}

}  // namespace headless_shell
