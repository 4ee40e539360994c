#include "headless/libpage_probe/internal/browser/child_switches.h"

#include <fmt/format.h>

#include <array>
#include <string_view>

#include "headless/libpage_probe/internal/ipc/browser_interface.h"

namespace page_probe::internal {

namespace {

// The switches every child gets, in this order. "no-sandbox" renders pages
// without a sandbox: the child honours it only when it runs as root, where
// chromium refuses to start otherwise.
constexpr std::array<std::string_view, 22> kFixedSwitches{
    "no-sandbox",
    "disable-gpu-sandbox",
    "incognito",
    "enable-logging",
    "force-new-browsing-instance",
    "disable-crash-reporter",
    "disable-lazy-loading",
    "no-first-run",
    "disable-back-forward-cache",
    "disable-background-networking",
    "disable-extensions",
    "disable-setuid-sandbox",
    "safebrowsing-disable-auto-update",
    "disable-dev-shm-usage",
    "no-service-autorun",
    "no-startup-window",
    "no-zygote",
    "in-process-gpu",
    "enable-unsafe-swiftshader",
    "hide-scrollbars",
    "enable-gpu",
    "enable-unsafe-webgpu",
};

}  // namespace

std::vector<std::string> child_switches(const ImageConfig& image_config,
                                        const BrowserOptions& options, int channel_fd) {
    std::vector<std::string> switches;
    if (options.remote_debugging) {
        switches.emplace_back("--remote-debugging-port=9222");
    }
    for (std::string_view name : kFixedSwitches) {
        switches.push_back(fmt::format("--{}", name));
    }
    if (options.proxy_server != nullptr) {
        switches.push_back(fmt::format("--proxy-server={}", options.proxy_server));
    }
    switches.emplace_back("--renderer-process-limit=1");
    switches.push_back(fmt::format("--log-level={}", options.log_level));
    switches.push_back(fmt::format("--window-size={},{}", image_config.width, image_config.height));
    switches.push_back(fmt::format("--{}={}", ipc::browser::kChannelSwitch, channel_fd));
    return switches;
}

}  // namespace page_probe::internal
