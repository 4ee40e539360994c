// A child's temporary folder: made under TMPDIR, handed to the child as its
// TMPDIR, and removed whole when it has ended. Chromium makes a socket in a
// folder of its own there, and a socket's path has room for 107 bytes: the
// folder's name is kept short.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace page_probe::internal {

// TMPDIR, else /tmp.
std::filesystem::path temporary_folder();

// A new folder `prefix` + six random characters in `parent`.
std::expected<std::filesystem::path, std::error_code> make_unique_folder(
    const std::filesystem::path& parent, std::string_view prefix);

// Removes `folder` and everything in it. A process that ends as it is removed
// may still add a file; what it adds meanwhile is taken on a later pass.
void remove_folder(const std::filesystem::path& folder);

// This process's environment with TMPDIR set to `folder`, "NAME=value" each.
std::vector<std::string> environment_with_tmpdir(const std::filesystem::path& folder);

}  // namespace page_probe::internal
