#include "engine/runtime/utils/random.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using ::testing::MatchesRegex;

TEST(RandomText, DrawsLettersAndDigitsOfTheRequestedLength) {
    const auto alnum = utils::random_alnum_string();
    ASSERT_TRUE(alnum.has_value()) << alnum.error();
    EXPECT_THAT(*alnum, MatchesRegex("[a-zA-Z0-9]{16}"));

    EXPECT_EQ(utils::random_string(0), "");
    EXPECT_THAT(utils::random_string(40), MatchesRegex("[a-zA-Z0-9]{40}"));
}

TEST(RandomText, CoversTheWholeAlphabetAndNothingElse) {
    std::set<char> seen;
    for (int i = 0; i < 200; ++i) {
        for (char c : utils::random_string(64)) {
            seen.insert(c);
        }
    }
    EXPECT_EQ(seen.size(), 62u);
    EXPECT_FALSE(seen.contains('+'));
    EXPECT_FALSE(seen.contains('/'));
}

// The generator used to be reseeded with the calendar second at every call, so
// every caller within a second drew the same text.
TEST(ThreadGenerator, CallsWithinOneSecondDrawDifferentTexts) {
    EXPECT_NE(utils::random_string(16), utils::random_string(16));
    EXPECT_EQ(&utils::thread_generator(), &utils::thread_generator());
}

TEST(ThreadGenerator, EachThreadDrawsItsOwnSequence) {
    constexpr int kThreads = 4;
    std::vector<std::string> first_draws(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&first_draws, i] { first_draws[i] = utils::random_string(16); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    const std::set<std::string> distinct(first_draws.begin(), first_draws.end());
    EXPECT_EQ(distinct.size(), first_draws.size());
}

}  // namespace
