// Where the engine finds the headless shell it starts for every browser run:
// the engine library's own folder, so an installation keeps both together.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace browser {

inline constexpr std::string_view kBrowserExecutableName = "headless_shell";

// The folder that holds the engine library. Error: "Failed construct library
// path <reason>" (or without a reason for an exception that gives none).
std::expected<std::filesystem::path, std::string> engineLibraryPath();

// engineLibraryPath() joined with "headless_shell", or its error. Whether the
// file exists is not checked: page_probe::create reports a missing file.
// Callers log "Failed to find browser executable path: {}" with the error.
std::expected<std::filesystem::path, std::string> findBrowserExecutable();

}  // namespace browser
