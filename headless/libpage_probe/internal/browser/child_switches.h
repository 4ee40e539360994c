// The headless shell's command line as the library gives it: one list, so a
// benchmark that starts the shell's parts itself runs chromium as a launch does.
#pragma once

#include <string>
#include <vector>

#include "headless/libpage_probe/page_probe.h"

namespace page_probe::internal {

// The child's command line after the program path, in its fixed order.
std::vector<std::string> child_switches(const ImageConfig& image_config,
                                        const BrowserOptions& options, int channel_fd);

}  // namespace page_probe::internal
