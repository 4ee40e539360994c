// The headless shell's place beside the engine library.
#include "engine/tests/browse/browser/browser_executable.h"

#include <fmt/format.h>

#include <exception>
#include <utility>

#include "engine/runtime/utils/module_path.h"

namespace browser {

std::expected<std::filesystem::path, std::string> engineLibraryPath() {
    try {
        return utils::engine_module_path();
    } catch (const std::exception& error) {
        return std::unexpected(fmt::format("Failed construct library path {}", error.what()));
    } catch (...) {
        // Catches what does not derive from std::exception and so has no what() to quote. With
        // both handlers, a failed lookup reaches the caller as a value, never as an exception.
        return std::unexpected(std::string("Failed construct library path"));
    }
}

std::expected<std::filesystem::path, std::string> findBrowserExecutable() {
    auto folder = engineLibraryPath();
    if (!folder) {
        // The text is passed on unchanged, so the caller can log the original reason.
        return std::unexpected(std::move(folder.error()));
    }
    return *folder / kBrowserExecutableName;
}

}  // namespace browser
