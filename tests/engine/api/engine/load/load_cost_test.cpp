// What loading the engine leaves for later: the native stream player's media
// libraries are mapped only once a stream plays, never when a host starts.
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
        for (const char* library :
             {"libavformat", "libavcodec", "libswresample", "libzelto_native_player"}) {
            EXPECT_EQ(line.find(library), std::string::npos) << line;
        }
    }
    EXPECT_GT(mappings, 0);
}

}  // namespace
