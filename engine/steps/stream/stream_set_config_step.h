// Step 31, after the streams of the video could not be found (steps 26, 28,
// 30) or the web player failed (33): one sample per configured resolution,
// each skipped (1008) with the stream fields the run knows for it; a sample
// the web player had already measured is kept. Then the stats (34). Silent
// and not interruptible.
#pragma once

#include "engine/steps/framework/step.h"
#include "engine/steps/stream/stream_step_infos.h"

namespace test_manager::step {

class StreamSetConfigStep final : public step_manager::Step<kStreamSetConfigInfo> {
public:
    using Step::Step;

    utils::async::Task<Result> run() override;
};

}  // namespace test_manager::step
