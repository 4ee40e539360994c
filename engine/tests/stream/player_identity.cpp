/*
 * Supplies the fixed player name and asks the loaded media library for its version, hiding a load
 * failure.
 */
#include "engine/tests/stream/player_identity.h"

#include "engine/tests/stream/native_player_library.h"

namespace test_manager::stream {

std::string playerName() {
    return "ffmpeg";
}

std::string playerVersion() {
    const auto library = nativePlayerLibrary();
    return library ? (*library)->version() : std::string();
}

}  // namespace test_manager::stream
