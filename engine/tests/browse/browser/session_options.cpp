// The engine's browser launch options.
#include "engine/tests/browse/browser/session_options.h"

#include <cstdlib>

namespace browser {

namespace {

// Takes a reference so that the pointer leads into the caller's own string; it stays usable only
// until that string is changed or destroyed.
const char* pointer_to(const std::optional<std::string>& text) {
    return text ? text->c_str() : nullptr;
}

}  // namespace

page_probe::BrowserOptions SessionOptions::view() const {
    return page_probe::BrowserOptions{
        .log_level = logLevel,
        .proxy_server = pointer_to(proxyServer),
        .second_url = pointer_to(secondUrl),
        .observe_text = pointer_to(observeText),
        .remote_debugging = remoteDebugging,
    };
}

SessionOptions defaultSessionOptions() {
    SessionOptions options;
    // A variable that is set but empty still fills the option, so view() then gives a pointer to
    // an empty text, not null.
    if (const char* proxy = std::getenv(kProxyServerVariable)) {
        options.proxyServer = proxy;
    }
    return options;
}

}  // namespace browser
