// The configuration one run executes: the test-type mask of a configured test
// type, and the run's own copy of a configuration with the engine's values in
// place of the automatic top-level settings.
#pragma once

#include <cstdint>

#include "engine/api/test_config/test_config_data.h"
#include "engine/api/test_type.h"

namespace test {

// The parts a test type runs, as mask bits (core::results::kMask*): 0 none,
// 1 download, 2 upload, 4 latency, 7 speed, 8 browse, 16 stream, 31 full (no
// file tests), 32 download of a file, 64 upload of a file. A type outside
// 0..9 runs nothing (0).
std::uint32_t test_type_mask(zelto::TestType type);

// A copy of `config` whose top-level settings with the automatic flag set
// hold the engine's values: type full, idle time 1000 ms, minimum time
// between starts 0, repeat 0, no custom interrupt events, no metadata steps,
// empty metadata. Flags stay set; the speed, browse and stream settings are
// left for the steps.
zelto::pimpl::TestConfig run_configuration(const zelto::pimpl::TestConfig& config);

}  // namespace test
