// page_probe::internal::LaunchFolder: the folder of one child, under TMPDIR
// (else /tmp) and handed to the child as its TMPDIR, so that everything the
// shell and its chromium leave there goes with the folder once the child has
// ended, also when the child was killed.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace page_probe::internal {

class LaunchFolder {
public:
    static std::expected<LaunchFolder, std::error_code> create();

    LaunchFolder() = default;
    LaunchFolder(LaunchFolder&& other) noexcept;
    LaunchFolder& operator=(LaunchFolder&& other) noexcept;
    // Removes the folder with everything in it.
    ~LaunchFolder();

    const std::filesystem::path& path() const { return path_; }

private:
    explicit LaunchFolder(std::filesystem::path path) : path_(std::move(path)) {}
    void remove();

    std::filesystem::path path_;
};

}  // namespace page_probe::internal
