// Opening the native player's media library (media_library.h): on the first
// stream or browser view that needs it, from the engine's own folder, once
// per process; it stays loaded until the process ends, as FFmpeg's libraries
// keep global state.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/task.h"
#include "engine/runtime/event_loop/event_loop_delegate.h"
#include "engine/tests/stream/media_library.h"

namespace test_manager::stream {

// The library in the engine's folder (utils::engine_module_path), opened on
// the first call; later calls give the same answer, also the same error.
// Thread-safe.
std::expected<const media::Library*, std::string> nativePlayerLibrary();

// Opens the library as nativePlayerLibrary() does, the first time on a thread
// of its own: loading FFmpeg's hundred-odd objects takes tens of
// milliseconds, which the calling loop (a host's GUI thread, maybe) does not
// wait through. Once the library is open, ends at once.
utils::async::Task<void> openNativePlayerLibraryOffLoop(zelto::EventLoopDelegate& loop,
                                                        utils::event_loop::AsyncContext* parent);

// Opens `file` and checks its table. Errors, each naming the file: "Failed to
// load the native player: <the loader's text>", "... <file> has no entry
// point", "... <file> is of another build" (a different interface version).
std::expected<const media::Library*, std::string> openNativePlayerLibrary(
    const std::filesystem::path& file);

// The library's text for an FFmpeg error `code` (media::Library::errorText);
// "<context>: unknown error (<code>)" without the library.
std::string playerErrorText(std::string_view context, int code);

}  // namespace test_manager::stream
