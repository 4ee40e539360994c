// Opening the native player's media library: the library built beside the
// engine, and files that are no such library, each refused with a text that
// names the file (a stream then fails as any stream that cannot open).
#include "engine/tests/stream/native_player_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/tests/stream/stream_input.h"
#include "support/scratch_folder.h"

namespace test_manager::stream {
namespace {

TEST(NativePlayerLibrary, OpensOnceFromTheEngineFolder) {
    const auto library = nativePlayerLibrary();
    ASSERT_TRUE(library) << library.error();
    EXPECT_EQ((*library)->interfaceVersion, media::kInterfaceVersion);
    EXPECT_EQ(nativePlayerLibrary(), library);

    // A stream opened through it reaches the media library; a file that is
    // not media fails in FFmpeg, not in the loading.
    StreamInput input({});
    const auto opened = input.open("/nonexistent/clip.webm", {});
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().rfind("Failed to open input stream: ", 0), 0U) << opened.error();
}

TEST(NativePlayerLibrary, RefusesWhatIsNotTheLibraryNamingTheFile) {
    zelto_test::ScratchFolder folder;
    const std::filesystem::path text = folder.path() / "libzelto_native_player.so";
    std::ofstream(text) << "not a library\n";
    struct Case {
        std::filesystem::path file;
        std::string error;  // after "Failed to load the native player: "
    };
    const Case cases[] = {
        {folder.path() / "missing.so", (folder.path() / "missing.so").string()},
        {text, text.string()},
        // A real library, but not ours.
        {"libm.so.6", "libm.so.6 has no entry point"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto library = openNativePlayerLibrary(c.file);
        ASSERT_FALSE(library);
        EXPECT_EQ(library.error().rfind("Failed to load the native player: ", 0), 0U)
            << library.error();
        EXPECT_NE(library.error().find(c.error), std::string::npos) << library.error();
    }
}

}  // namespace
}  // namespace test_manager::stream
