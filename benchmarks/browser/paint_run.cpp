#include "paint_run.h"

#include <array>
#include <optional>
#include <vector>

#include "chromium_process.h"
#include "command_line.h"
#include "devtools_connection.h"
#include "headless/libpage_probe/internal/browser/child_switches.h"
#include "headless/libpage_probe/internal/browser/launch_folder.h"
#include "page_events.h"
#include "page_session.h"
#include "poll_loop.h"
#include "shell_log.h"
#include "support/scoped_env.h"
#include "trusted_authorities.h"

namespace paint_bench {
namespace {

using namespace headless_shell;

// How long frames are counted after the load (a screencast started at the
// first paint sends its first frame within a second on a busy machine).
constexpr std::chrono::milliseconds kLinger{1500};

// The library's side of the frames: three buffers, each given back as soon
// as it is sent (the engine's conversion takes a few milliseconds).
class FrameSink final : public PageEvents {
public:
    FrameSink(PollLoop& loop, std::size_t frame_bytes) : loop_(loop) {
        for (auto& buffer : buffers_) {
            buffer.resize(frame_bytes);
        }
    }

    std::optional<PageResult> result;
    bool failed = false;
    long frames = 0;

    void page_loaded(const PageResult& loaded) override {
        if (!result) {
            result = loaded;
            loop_.add_timer(kLinger, [this] { loop_.quit(); });
        }
    }
    void page_load_failed() override {
        failed = true;
        loop_.quit();
    }
    void console_message(const ConsoleMessage&) override {}
    void page_message(const std::string&) override {}
    std::optional<FrameSlot> take_frame_slot() override {
        next_ = (next_ + 1) % buffers_.size();
        return FrameSlot{static_cast<int>(next_), buffers_[next_].data()};
    }
    void send_frame(const FrameSlot&, std::int64_t) override { ++frames; }
    void give_back_frame_slot(const FrameSlot&) override {}

private:
    PollLoop& loop_;
    std::array<std::vector<std::uint8_t>, 3> buffers_;
    std::size_t next_ = 0;
};

constexpr std::chrono::seconds kLoadLimit{30};

}  // namespace

std::expected<PaintRunResult, std::string> load_once(const PaintRunSettings& settings,
                                                     const std::string& url) {
    // The shell's command line as the library gives it (the channel switch
    // is the shell's own and goes no further).
    const std::vector<std::string> arguments = page_probe::internal::child_switches(
        {settings.width, settings.height}, {.log_level = 3}, -1);
    auto command_line = parse_shell_command_line(arguments, true);
    if (!command_line) {
        return std::unexpected(command_line.error());
    }
    std::vector<std::string> authorities;
    if (!settings.ca_file.empty()) {
        auto read = read_pem_certificates(settings.ca_file);
        if (!read) {
            return std::unexpected(read.error());
        }
        authorities = std::move(*read);
    }
    // Chromium, killed at the end, leaves a folder in its TMPDIR: each load
    // gets a folder of its own as TMPDIR, removed after it, as the library
    // gives each of its children.
    auto folder = page_probe::internal::LaunchFolder::create();
    if (!folder) {
        return std::unexpected("temporary folder: " + folder.error().message());
    }

    PollLoop loop;
    ShellLog log;
    FrameSink sink(loop, std::size_t{settings.width} * settings.height * 4);
    auto chromium = [&] {
        const zelto_test::ScopedEnv tmpdir("TMPDIR", folder->path().string());
        return ChromiumProcess::start(settings.chromium, command_line->chromium_switches,
                                      "about:blank", authorities);
    }();
    if (!chromium) {
        return std::unexpected(chromium.error());
    }
    std::optional<PageSession> session;
    std::string error;
    DevtoolsConnection devtools(
        loop, log, (*chromium)->to_browser(), (*chromium)->from_browser(),
        [&](std::string_view method, const Json& params, std::string_view id) {
            if (session) {
                session->on_event(method, params, id);
            }
        },
        [&] {
            error = "chromium ended";
            loop.quit();
        });
    session.emplace(loop, devtools, sink, log, settings.screencast);
    session->prepare(settings.width, settings.height, [&](const std::string& failure) {
        if (!failure.empty()) {
            error = failure;
            loop.quit();
            return;
        }
        session->observe(ObserveRequest{url, {}, {}}, [] {});
    });
    loop.add_timer(kLoadLimit, [&] {
        error = "no load within the limit";
        loop.quit();
    });
    loop.run();
    session.reset();
    (*chromium)->stop(std::chrono::milliseconds(0));

    if (sink.result) {
        return PaintRunResult{sink.result->first_contentful_paint, sink.result->loading_time,
                              sink.frames};
    }
    return std::unexpected(sink.failed ? std::string("the page failed to load") : error);
}

}  // namespace paint_bench
