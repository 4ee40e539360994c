// What loading the engine leaves for later: FFmpeg's libraries come with the
// native stream player's, mapped only once a stream plays or a browser's
// frames are converted for a view, never when a host starts.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/api/engine/load/load_time_globals.h"

namespace {

TEST(LoadCost, NoMediaLibraryOfTheStreamPlayerIsMapped) {
    ASSERT_TRUE(load::load_time_globals_built());
    std::ifstream maps("/proc/self/maps");
    ASSERT_TRUE(maps.is_open());
    std::string line;
    int mappings = 0;
    while (std::getline(maps, line)) {
        ++mappings;
        for (const char* library : {"libavformat", "libavcodec", "libswresample", "libswscale",
                                    "libavutil", "libzelto_native_player"}) {
            EXPECT_EQ(line.find(library), std::string::npos) << line;
        }
    }
    EXPECT_GT(mappings, 0);
}

}  // namespace
