// The number of descriptors this process holds open, from /proc/self/fd.
#pragma once

#include <filesystem>

namespace headless_test {

inline int open_descriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

}  // namespace headless_test
