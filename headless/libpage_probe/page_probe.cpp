// The exported API: create() and the Browser handle over the host.
#include "headless/libpage_probe/page_probe.h"

#include <sys/stat.h>

#include <string>

#include "headless/libpage_probe/internal/browser/host.h"

namespace page_probe {

namespace {

// A wide path (UTF-32 on Linux) as UTF-8; a unit that is no code point makes
// the path one that names nothing.
std::string to_utf8(const wchar_t* path) {
    std::string out;
    for (; *path != L'\0'; ++path) {
        // The cast makes a negative unit a huge unsigned value, so the single upper bound below
        // rejects it too.
        const auto c = static_cast<std::uint32_t>(*path);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            // Drops what is already converted: create() sees an empty path and reports
            // ExecutableNotFound.
            return {};
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            // The lead byte carries the high bits and each following byte six more: U+00E9 gives
            // C3 A9, and in the next branch U+20AC gives E2 82 AC.
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace

BrowserListener::BrowserListener() = default;
BrowserListener::BrowserListener(const BrowserListener&) = default;
BrowserListener::BrowserListener(BrowserListener&&) noexcept = default;

// Emptying the source leaves one owner, so impl_ is deleted once.
Browser::Browser(Browser&& other) noexcept : impl_(std::exchange(other.impl_, nullptr)) {}

Browser& Browser::operator=(Browser&& other) noexcept {
    // Without this test a self-move would delete the browser and keep the dangling pointer.
    if (this != &other) {
        delete impl_;
        impl_ = std::exchange(other.impl_, nullptr);
    }
    return *this;
}

Browser::~Browser() {
    // Deleting null does nothing, so an empty or moved-from handle ends here without waiting.
    delete impl_;
}

void Browser::run() {
    // Like the other forwarding calls, this dereferences impl_ unchecked; the handle must hold a
    // browser.
    impl_->run();
}

void Browser::stop() {
    impl_->stop();
}

void Browser::post_task(Function<> task) {
    impl_->post_task(task);
}

void Browser::post_task(Function<> task, std::uint64_t delay_ms) {
    impl_->post_delayed_task(task, delay_ms);
}

void Browser::execute_javascript(const char* script, Function<const char*> on_result) {
    impl_->execute_javascript(script, on_result);
}

Expected<Browser, Error<BrowserErrorCode>> create(const wchar_t* executable_path,
                                                  const char* page_url,
                                                  const ImageConfig& image_config,
                                                  BrowserListener& listener,
                                                  const BrowserOptions& options) {
    const std::string path = to_utf8(executable_path);
    struct stat st {};
    // Only existence is checked, through symbolic links: a dangling link stops here, while a
    // directory passes and is left to launch().
    if (path.empty() || ::stat(path.c_str(), &st) != 0) {
        return Error<BrowserErrorCode>(BrowserErrorCode::ExecutableNotFound);
    }
    auto host = pimpl::Browser::launch(path, page_url, image_config, listener, options);
    if (!host) {
        return Error<BrowserErrorCode>(host.error());
    }
    // release() hands ownership to the handle. Moving that into the Expected empties the
    // temporary, whose destructor then ends nothing.
    return Browser(host->release());
}

}  // namespace page_probe
