// browser::SessionOptions: the launch options of one engine browser run, with
// texts the session owns (page_probe::BrowserOptions only points at texts,
// which must stay valid until the browser thread has called create).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "headless/libpage_probe/page_probe.h"

namespace browser {

inline constexpr const char* kProxyServerVariable = "HEADLESS_BROWSER_PROXY_SERVER";

struct SessionOptions {
    std::uint32_t logLevel = 3;
    std::optional<std::string> proxyServer;
    std::optional<std::string> secondUrl;
    std::optional<std::string> observeText;
    bool remoteDebugging = false;

    // The library's form, pointing into this object; null for an absent text.
    page_probe::BrowserOptions view() const;
};

// What every engine run launches with: log level 3, the proxy of
// HEADLESS_BROWSER_PROXY_SERVER when it is set (its value unchanged), no
// second URL, no observe text, no remote debugging.
SessionOptions defaultSessionOptions();

}  // namespace browser
