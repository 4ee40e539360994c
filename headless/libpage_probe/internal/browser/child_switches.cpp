/*
 * Builds the child's arguments as one list of "--name" and "--name=value" strings, from the fixed
 * switch table, the caller's options, the image size and the channel's descriptor number.
 */
#include "headless/libpage_probe/internal/browser/child_switches.h"

#include <fmt/format.h>

#include <string_view>

#include "headless/libpage_probe/internal/ipc/switches.h"

namespace page_probe::internal {

std::vector<std::string> child_switches(const ImageConfig& image_config,
                                        const BrowserOptions& options, int channel_fd) {
    namespace switches = ipc::switches;
    std::vector<std::string> arguments;
    if (options.remote_debugging) {
        arguments.push_back(fmt::format("--{}=9222", switches::kRemoteDebuggingPort));
    }
    for (const switches::Switch& fixed : switches::kSwitches) {
        // Table entries without `always` are passed over here.
        if (fixed.always) {
            arguments.push_back(fmt::format("--{}", fixed.name));
        }
    }
    // A null proxy leaves the switch out altogether.
    if (options.proxy_server != nullptr) {
        arguments.push_back(fmt::format("--{}={}", switches::kProxyServer, options.proxy_server));
    }
    arguments.push_back(fmt::format("--{}=1", switches::kRendererProcessLimit));
    arguments.push_back(fmt::format("--{}={}", switches::kLogLevel, options.log_level));
    // Width comes first: 1280 and 720 give "1280,720".
    arguments.push_back(
        fmt::format("--{}={},{}", switches::kWindowSize, image_config.width, image_config.height));
    // This must be the number at which the spawn places the channel in the child, or the child
    // looks for it in the wrong place.
    arguments.push_back(fmt::format("--{}={}", ipc::browser::kChannelSwitch, channel_fd));
    return arguments;
}

}  // namespace page_probe::internal
