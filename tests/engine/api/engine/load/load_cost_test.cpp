// What loading the engine leaves for later: FFmpeg's libraries come with the
// native stream player's, mapped only once a stream plays or a browser's
// frames are converted for a view, never when a host starts; OpenSSL is not
// initialised until the engine first needs a cipher or a TLS connection.
#include <gtest/gtest.h>
#include <openssl/crypto.h>

#include <cstdlib>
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

void* plain_malloc(std::size_t size, const char*, int) {
    return std::malloc(size);
}
void* plain_realloc(void* block, std::size_t size, const char*, int) {
    return std::realloc(block, size);
}
void plain_free(void* block, const char*, int) {
    std::free(block);
}

// OpenSSL takes other allocation functions only before its first allocation,
// which its initialisation makes. A fresh copy of this program (the
// "threadsafe" style re-executes it) has loaded the engine and done nothing
// else.
TEST(LoadCostDeathTest, OpenSslHasAllocatedNothing) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool untouched =
                load::load_time_globals_built() &&
                CRYPTO_set_mem_functions(plain_malloc, plain_realloc, plain_free) == 1;
            std::exit(untouched ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
