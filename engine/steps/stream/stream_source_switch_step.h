// Step 25: how the streams of the run's video are found, first rule that
// holds:
//   provider url (4501)           32, the address is the stream
//   mode browser                  33, the web player
//   fetch mode browser            30, the page analysed in the browser
//   otherwise                     26, the page sent to the web service
// Silent and not interruptible. It also records the modes and the web
// player's version for the result document.
#pragma once

#include "engine/steps/framework/step.h"
#include "engine/steps/stream/stream_step_infos.h"

namespace test_manager::step {

class StreamSourceSwitchStep final : public step_manager::Step<kStreamSourceSwitchInfo> {
public:
    using Step::Step;

    utils::async::Task<Result> run() override;
};

}  // namespace test_manager::step
