/*
 * Loads the player's shared library, finds its entry point and accepts its table only if the
 * interface version matches. nativePlayerLibrary() keeps the first answer, a table or an error,
 * for the whole process. The off-loop opener makes that same call on a worker thread, so that
 * later calls find the answer ready, and playerErrorText() uses the table when there is one.
 */
#include "engine/tests/stream/native_player_library.h"

#include <dlfcn.h>
#include <fmt/format.h>

#include <atomic>
#include <stdexcept>
#include <system_error>

#include "engine/runtime/threads/worker_thread.h"
#include "engine/runtime/utils/module_path.h"

namespace test_manager::stream {

namespace {

std::string loadFailure(std::string_view why) {
    return fmt::format("Failed to load the native player: {}", why);
}

// Set once nativePlayerLibrary() has its answer.
std::atomic<bool> libraryAnswered{false};

}  // namespace

std::expected<const media::Library*, std::string> openNativePlayerLibrary(
    const std::filesystem::path& file) {
    // Never closed: see the header.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    // RTLD_NOW resolves the library's functions at once, so a missing one fails here and not in
    // the middle of playing. dlerror() may return null, and then the file name stands in for its
    // text.
    if (handle == nullptr) {
        const char* error = dlerror();
        return std::unexpected(loadFailure(error != nullptr ? error : file.string()));
    }
    auto* entry = reinterpret_cast<media::EntryPoint*>(dlsym(handle, media::kEntryPoint));
    if (entry == nullptr) {
        return std::unexpected(loadFailure(fmt::format("{} has no entry point", file.string())));
    }
    const media::Library* library = entry();
    // Compared before a caller gets the table, since the layout of its other members is agreed
    // only for an equal version.
    if (library == nullptr || library->interfaceVersion != media::kInterfaceVersion) {
        return std::unexpected(loadFailure(fmt::format("{} is of another build", file.string())));
    }
    return library;
}

std::expected<const media::Library*, std::string> nativePlayerLibrary() {
    // The language runs this initializer once and makes concurrent callers wait for it.
    static const std::expected<const media::Library*, std::string> library =
        []() -> std::expected<const media::Library*, std::string> {
        // An exception leaving the initializer would leave the static unset, and the next call
        // would try again. Turning this one into an error value makes it the lasting answer.
        try {
            return openNativePlayerLibrary(utils::engine_module_path() / media::kLibraryFile);
        } catch (const std::length_error&) {
            return std::unexpected(loadFailure("the engine's folder cannot be found"));
        }
    }();
    // Set for an error too. The release pairs with the acquire in
    // openNativePlayerLibraryOffLoop(): whoever reads true can count on a call that no longer
    // loads anything.
    libraryAnswered.store(true, std::memory_order_release);
    return library;
}

utils::async::Task<void> openNativePlayerLibraryOffLoop(zelto::EventLoopDelegate& loop,
                                                        utils::event_loop::AsyncContext* parent) {
    if (libraryAnswered.load(std::memory_order_acquire)) {
        co_return;
    }
    std::unique_ptr<utils::event_loop::WorkerThread<void>> worker;
    try {
        // The answer is dropped here because the static in nativePlayerLibrary() keeps it.
        worker = utils::event_loop::WorkerThread<void>::start(
            loop, [] { static_cast<void>(nativePlayerLibrary()); }, parent);
    } catch (const std::system_error&) {
        // No thread: the first user opens it on its own thread.
        co_return;
    }
    co_await utils::event_loop::joinWorkerThread(worker);
}

// May be the first call to need the library, and then loads it on the calling thread.
std::string playerErrorText(std::string_view context, int code) {
    if (const auto library = nativePlayerLibrary()) {
        return (*library)->errorText(context, code);
    }
    return fmt::format("{}: unknown error ({})", context, code);
}

}  // namespace test_manager::stream
