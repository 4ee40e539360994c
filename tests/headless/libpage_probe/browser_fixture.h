// What the library's tests share: a listener that records every event, a
// launch of the fake child with a script, standard error captured, and a
// fixture that fails a test leaving a child process or a descriptor behind.
#pragma once

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "headless/libpage_probe/page_probe.h"
#include "headless/open_descriptors.h"
#include "support/scoped_env.h"

namespace headless_test {

struct ConsoleLine {
    std::uint32_t level;
    std::string message;
    std::uint32_t line;
    std::string source;
};

struct LentFrame {
    const void* data;
    double timestamp;
    page_probe::Function<> release;
};

// Records what the browser reports. Every operation runs on the library
// thread, which is the test's thread inside run().
class RecordingListener final : public page_probe::BrowserListener {
public:
    page_probe::Browser* browser = nullptr;
    // stop() when this log line arrives.
    std::string stop_on_log = "end";
    // Called in on_browser_ready, on_frame (default: release at once) and
    // for every log line.
    std::function<void()> when_ready;
    std::function<void(const page_probe::Frame&, page_probe::Function<>)> when_frame;
    std::function<void(const std::string&)> when_log;

    int ready = 0;
    std::vector<LentFrame> frames;
    std::vector<page_probe::PageResult> loads;
    std::vector<std::pair<page_probe::PageLoadErrorCode, const char*>> load_errors;
    std::vector<std::pair<std::string, std::string>> key_values;
    std::vector<ConsoleLine> console;
    std::vector<std::string> sent;
    std::vector<std::string> logs;

    bool logged(const std::string& line) const {
        return std::find(logs.begin(), logs.end(), line) != logs.end();
    }

    void on_browser_ready() override {
        ++ready;
        if (when_ready) {
            when_ready();
        }
    }
    void on_frame(const page_probe::Frame& frame, page_probe::Function<> release) override {
        frames.push_back(LentFrame{frame.data, frame.timestamp, release});
        if (when_frame) {
            when_frame(frame, release);
        } else {
            release();
        }
    }
    void on_page_loaded(page_probe::PageResult result) override { loads.push_back(result); }
    void on_page_load_error(page_probe::Error<page_probe::PageLoadErrorCode> error) override {
        load_errors.emplace_back(error.code, error.message);
    }
    void on_key_values(const char* key, const char* value) override {
        key_values.emplace_back(key, value);
    }
    void on_console_message(std::uint32_t level, const char* message, std::uint32_t line,
                            const char* source) override {
        console.push_back(ConsoleLine{level, message, line, source});
    }
    void on_javascript_send_message(const char* message) override { sent.emplace_back(message); }
    void on_browser_log(const char* line) override {
        logs.emplace_back(line);
        if (when_log) {
            when_log(line);
        }
        if (line == stop_on_log && browser != nullptr) {
            browser->stop();
        }
    }
};

// Standard error (ours and the child's) goes to a memory file while this lives.
class StderrCapture {
public:
    StderrCapture() : file_(::memfd_create("stderr", MFD_CLOEXEC)), saved_(::dup(STDERR_FILENO)) {
        ::dup2(file_, STDERR_FILENO);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;
    ~StderrCapture() {
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        ::close(file_);
    }

    std::string text() const {
        std::string out;
        char buffer[4096];
        ssize_t n;
        off_t at = 0;
        while ((n = ::pread(file_, buffer, sizeof buffer, at)) > 0) {
            out.append(buffer, static_cast<std::size_t>(n));
            at += n;
        }
        return out;
    }
    bool has(const std::string& fragment) const {
        return text().find(fragment) != std::string::npos;
    }

private:
    int file_;
    int saved_;
};

inline std::wstring fake_child_path() {
    const std::string path = PAGE_PROBE_FAKE_CHILD;
    return std::wstring(path.begin(), path.end());
}

// Starts the fake child with `script` and ties `listener` to the browser.
inline page_probe::Browser launch(const std::string& script, RecordingListener& listener,
                                  const page_probe::BrowserOptions& options = {},
                                  page_probe::ImageConfig image_config = {64, 32},
                                  const char* url = "http://page.example/") {
    zelto_test::ScopedEnv env("PAGE_PROBE_FAKE_SCRIPT", script);
    auto created =
        page_probe::create(fake_child_path().c_str(), url, image_config, listener, options);
    if (created.has_error) {
        ADD_FAILURE() << "create failed with " << static_cast<int>(created.error.code);
        return {};
    }
    return std::move(created.value);
}

inline bool has_children() {
    errno = 0;
    return !(::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD);
}

// Fails a test that leaves a descriptor open or a child process unreaped.
class BrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(has_children());
        descriptors_ = open_descriptors();
    }
    void TearDown() override {
        EXPECT_FALSE(has_children()) << "a child process remains";
        EXPECT_EQ(open_descriptors(), descriptors_) << "descriptors remain open";
    }

private:
    int descriptors_ = 0;
};

}  // namespace headless_test
