// The identifier every result of one test series carries.
#pragma once

#include <string>
#include <string_view>

namespace test {

// A name-based identifier (8-4-4-4-12 lower-case hex, version digit 4,
// variant digit 8) of the device uuid, the current system time in ticks and
// 16 random letters and digits (left out when the random source fails). Empty
// when the digest fails.
std::string new_scenario_run_id(std::string_view deviceUuid);

}  // namespace test
