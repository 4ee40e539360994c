// The scenario run id: its layout, and a new id for every series.
#include "engine/core/test_manager/scenario_run_id.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

namespace {

const std::regex kLayout("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-8[0-9a-f]{3}-[0-9a-f]{12}$");

TEST(ScenarioRunId, HasTheVersionFourLayout) {
    for (const char* uuid : {"", "4c1f2a9e-0b7d-4e55-8a21-93f0c4d6e7a8"}) {
        SCOPED_TRACE(uuid);
        EXPECT_TRUE(std::regex_match(test::new_scenario_run_id(uuid), kLayout));
    }
}

TEST(ScenarioRunId, EverySeriesOfOneDeviceGetsItsOwn) {
    std::set<std::string> ids;
    for (int i = 0; i < 50; ++i) {
        ids.insert(test::new_scenario_run_id("same device"));
    }
    EXPECT_EQ(ids.size(), 50u);
}

}  // namespace
