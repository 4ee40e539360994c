/*
 * Makes one uniquely named folder under the temporary folder and ties its removal to the life of a
 * move-only object. An empty path is the state that owns nothing; a move leaves its source in it.
 */
#include "headless/libpage_probe/internal/browser/launch_folder.h"

#include <utility>

#include "headless/libpage_probe/internal/browser/temporary_folders.h"

namespace page_probe::internal {

std::expected<LaunchFolder, std::error_code> LaunchFolder::create() {
    auto made = make_unique_folder(temporary_folder(), "page_probe.");
    if (!made) {
        return std::unexpected(made.error());
    }
    return LaunchFolder(std::move(*made));
}

LaunchFolder::LaunchFolder(LaunchFolder&& other) noexcept : path_(std::exchange(other.path_, {})) {}

LaunchFolder& LaunchFolder::operator=(LaunchFolder&& other) noexcept {
    if (this != &other) {
        // The folder held so far goes first: once its path is overwritten, nothing would remove
        // it.
        remove();
        path_ = std::exchange(other.path_, {});
    }
    return *this;
}

LaunchFolder::~LaunchFolder() {
    remove();
}

void LaunchFolder::remove() {
    if (!path_.empty()) {
        remove_folder(path_);
        path_.clear();
    }
}

}  // namespace page_probe::internal
