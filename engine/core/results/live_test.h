// The live test record (what Engine::test shows) as a run starts: rebuilt in
// the engine data with the parts the run's test-type mask selects; and the
// step it shows while the web player moves through its own stages.
#pragma once

#include <cstdint>

#include "engine/api/test/test_data.h"
#include "engine/api/test_config/test_config_data.h"
#include "engine/core/engine_data/engine_data.h"
#include "engine/runtime/events/event_definition.h"

namespace core::results {

// Replaces the engine's live record with a running one for `config` (automatic
// settings already resolved): a speed part with the download, upload and
// latency phases the mask asks for, a browse and a stream part when asked,
// every status "none". Returns the record in `data`.
zelto::pimpl::Test& reset_live_test(EngineData& data, const zelto::pimpl::TestConfig& config,
                                    std::uint32_t test_type_mask);

// The web player reports a new stage by its event (compact index): the live
// record shows that event's public code as its step, and "js switching to
// step <name>" goes to the step log. The player keeps the index itself.
void switch_step(zelto::pimpl::Test& test, event::EventId event_index);

}  // namespace core::results
