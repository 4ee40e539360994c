/*
 * Finds the temporary folder, makes uniquely named folders, deletes them with their content and
 * builds an environment that points TMPDIR at one. A failure to make a folder is returned to the
 * caller; a failure to remove one is dropped after the last pass.
 */
#include "headless/libpage_probe/internal/browser/temporary_folders.h"

#include <stdlib.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace page_probe::internal {

namespace {

constexpr std::string_view kTmpdir = "TMPDIR=";
constexpr int kRemovePasses = 5;
constexpr std::chrono::milliseconds kBetweenPasses{20};

}  // namespace

std::filesystem::path temporary_folder() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp != nullptr && *tmp != '\0' ? std::filesystem::path(tmp) : "/tmp";
}

std::expected<std::filesystem::path, std::error_code> make_unique_folder(
    const std::filesystem::path& parent, std::string_view prefix) {
    std::string name = (parent / (std::string(prefix) + "XXXXXX")).string();
    // mkdtemp writes the chosen name over the six X's in place, so `name` must be a writable
    // buffer and holds the real path afterwards.
    if (::mkdtemp(name.data()) == nullptr) {
        return std::unexpected(std::error_code(errno, std::system_category()));
    }
    return std::filesystem::path(std::move(name));
}

// Blocks the calling thread for 20 ms after each failed pass. A folder that does not exist is no
// error and ends the first pass.
void remove_folder(const std::filesystem::path& folder) {
    for (int pass = 0; pass < kRemovePasses; ++pass) {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
        if (!error) {
            return;
        }
        std::this_thread::sleep_for(kBetweenPasses);
    }
}

std::vector<std::string> environment_with_tmpdir(const std::filesystem::path& folder) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        // The inherited entry is left out, since with two TMPDIR entries a lookup could find the
        // old one first.
        if (!std::string_view(*entry).starts_with(kTmpdir)) {
            environment.emplace_back(*entry);
        }
    }
    environment.push_back(std::string(kTmpdir) + folder.string());
    return environment;
}

}  // namespace page_probe::internal
