// libpage_probe: one headless browser per page_probe::create.
//
// create() starts the headless shell as a child process, tells it which page
// to load and returns a Browser handle. The thread that called create() is the
// browser's library thread: it must call run(), which blocks and delivers
// every event of the browser to the caller's BrowserListener, every posted
// task and every script result, until stop() has been answered by the child
// (or the child has gone). The handle's destructor waits for the child to
// end, up to one second at a time, killing it while it has not.
//
//   struct Listener final : page_probe::BrowserListener { ... eight operations ... };
//   Listener listener;
//   auto browser = page_probe::create(L"/opt/zelto/headless_shell", "https://example.com/",
//                                     {1280, 720}, listener, {.log_level = 3});
//   if (browser.has_value()) {
//       browser->run();  // until some thread calls browser->stop()
//   }
//
// The types are plain structures with public fields; names of operations and
// fields are snake_case. Only what this header declares is exported.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#if defined(PAGE_PROBE_BUILDING)
#define PAGE_PROBE_EXPORT __attribute__((visibility("default")))
#else
#define PAGE_PROBE_EXPORT
#endif

namespace page_probe {

// The browser window's size; every frame is read as an image of this size.
struct ImageConfig {
    std::uint32_t width;
    std::uint32_t height;
};

// Launch settings of one browser. Every text is read during create() and not
// kept afterwards.
struct BrowserOptions {
    // Handed to the child as its log-level switch.
    std::uint32_t log_level = 0;
    // Handed to the child as its proxy-server switch; null: no switch.
    const char* proxy_server = nullptr;
    // Sent with the page URL when the browser starts; null: the page URL again.
    const char* second_url = nullptr;
    // Text sent with the page URL; null: the empty text.
    const char* observe_text = nullptr;
    // Gives the child the remote-debugging-port switch with port 9222.
    bool remote_debugging = false;
};

// A callback as a plain pair: fn(user_data, args...).
template <typename... Args>
struct Function {
    void (*fn)(void* user_data, Args... args);
    void* user_data;

    void operator()(Args... args) const { fn(user_data, args...); }
};

// An error code and a message that the error owns (null in every error this
// library produces).
template <typename E>
struct Error {
    E code;
    const char* message = nullptr;

    Error(E error_code, const char* text = nullptr) : code(error_code), message(copy(text)) {}
    Error(const Error& other) : code(other.code), message(copy(other.message)) {}
    Error(Error&& other) noexcept
        : code(other.code), message(std::exchange(other.message, nullptr)) {}
    Error& operator=(Error other) noexcept {
        code = other.code;
        std::swap(message, other.message);
        return *this;
    }
    ~Error() { std::free(const_cast<char*>(message)); }

private:
    static const char* copy(const char* text) {
        if (text == nullptr) {
            return nullptr;
        }
        const std::size_t size = std::strlen(text) + 1;
        char* out = static_cast<char*>(std::malloc(size));
        if (out != nullptr) {
            std::memcpy(out, text, size);
        }
        return out;
    }
};

// Either a value or an error, then a one-byte flag: false with the value, true
// with the error.
template <typename T, typename E>
struct Expected {
    union {
        T value;
        E error;
    };
    bool has_error;

    Expected(T v) : value(std::move(v)), has_error(false) {}
    Expected(E e) : error(std::move(e)), has_error(true) {}
    Expected(Expected&& other) noexcept : has_error(other.has_error) {
        if (has_error) {
            new (&error) E(std::move(other.error));
        } else {
            new (&value) T(std::move(other.value));
        }
    }
    Expected(const Expected&) = delete;
    Expected& operator=(const Expected&) = delete;
    Expected& operator=(Expected&&) = delete;
    ~Expected() {
        if (has_error) {
            error.~E();
        } else {
            value.~T();
        }
    }

    bool has_value() const { return !has_error; }
    explicit operator bool() const { return !has_error; }
    T& operator*() { return value; }
    T* operator->() { return &value; }
};

enum class BrowserErrorCode : std::uint32_t {
    // The executable path given to create() names nothing in the file system.
    ExecutableNotFound = 0,
    // The child process failed to start.
    LaunchFailed = 1,
};

// The only code that on_page_load_error carries.
enum class PageLoadErrorCode : std::uint32_t { LoadFailed = 0 };

// One rendered frame: 4-byte pixels in the layout the listener and the child
// agree on (B, G, R, A; rows of ImageConfig width times 4 bytes, top row
// first), ImageConfig-sized at least. `data` points into memory shared with
// the child and mapped read-only; it stays valid until the frame's release
// function has been called.
struct Frame {
    const void* data;
    // Capture time in milliseconds; the child's largest and smallest stamps
    // become plus and minus infinity.
    double timestamp;
};

// The measures of one page load.
struct PageResult {
    std::int64_t loading_time;            // milliseconds
    std::int64_t first_contentful_paint;  // milliseconds
    std::int64_t bytes_transferred;       // bytes of all the page's requests
    std::int32_t status_code;             // HTTP status of the main document
};

// The caller's receiver of one browser's events, all on the library thread
// inside Browser::run(). Texts are valid only during the call. The slot order
// of the operations is part of the interface. The listener must outlive its
// Browser; it is never deleted through this type.
struct PAGE_PROBE_EXPORT BrowserListener {
    BrowserListener();
    BrowserListener(const BrowserListener&);
    BrowserListener(BrowserListener&&) noexcept;
    BrowserListener& operator=(const BrowserListener&) { return *this; }
    BrowserListener& operator=(BrowserListener&&) noexcept { return *this; }

    // The child has answered the start and its events flow; once per browser.
    virtual void on_browser_ready() = 0;
    // A rendered frame. Call release exactly once, from any thread, before the
    // Browser is destroyed; the child reuses the buffer only afterwards.
    virtual void on_frame(const Frame& frame, Function<> release) = 0;
    virtual void on_page_loaded(PageResult result) = 0;
    virtual void on_page_load_error(Error<PageLoadErrorCode> error) = 0;
    // Once per distinct key of a key/value message, in ascending byte order.
    virtual void on_key_values(const char* key, const char* value) = 0;
    // level: 0 debug, 1 log or info, 2 warning, 3 error.
    virtual void on_console_message(std::uint32_t level, const char* message, std::uint32_t line,
                                    const char* source) = 0;
    // A script of the page called window.pageProbeSend(message).
    virtual void on_javascript_send_message(const char* message) = 0;
    // A line of the child's own log.
    virtual void on_browser_log(const char* line) = 0;

protected:
    ~BrowserListener() = default;
};

namespace pimpl {
class Browser;
}

// A movable handle that owns one running browser; empty when default-made or
// moved from. Only the destructor and move assignment may be used on an empty
// handle.
class PAGE_PROBE_EXPORT Browser {
public:
    Browser() = default;
    explicit Browser(pimpl::Browser* browser) : impl_(browser) {}
    Browser(Browser&& other) noexcept;
    // Ends the browser it holds (as the destructor does), then takes other's.
    Browser& operator=(Browser&& other) noexcept;
    Browser(const Browser&) = delete;
    Browser& operator=(const Browser&) = delete;
    // Waits for the child to end: up to one second, then it is killed, and so
    // on until it has ended.
    ~Browser();

    // Runs the library thread's loop; returns once stop() has been answered or
    // the connection to the child broke (script results still pending are then
    // dropped). Library thread, once per browser.
    void run();
    // Asks the child to shut down. Any thread, before or during run().
    void stop();
    // Runs task once on the library thread. Any thread.
    void post_task(Function<> task);
    // The same after delay_ms milliseconds; a delay too long to count in
    // microseconds waits as long as can be counted. Any thread.
    void post_task(Function<> task, std::uint64_t delay_ms);
    // Runs script (UTF-8) in the page; on_result gets its result as text on the
    // library thread, or is never called when the child does not answer.
    // Library thread only.
    void execute_javascript(const char* script, Function<const char*> on_result);

private:
    pimpl::Browser* impl_ = nullptr;
};

// Starts a browser on page_url (UTF-8) in a window of image_config's size.
// executable_path is the headless shell's full path. The listener is held by
// reference. ExecutableNotFound when the path names nothing (no process is
// started), LaunchFailed when the child did not start.
PAGE_PROBE_EXPORT Expected<Browser, Error<BrowserErrorCode>> create(const wchar_t* executable_path,
                                                                    const char* page_url,
                                                                    const ImageConfig& image_config,
                                                                    BrowserListener& listener,
                                                                    const BrowserOptions& options);

}  // namespace page_probe
