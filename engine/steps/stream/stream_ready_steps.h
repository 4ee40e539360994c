// Steps 27 and 29, after the stream list of the video page and of its
// manifest: 27 (36210) goes on to the manifest fetch (28) when the page named
// a DASH manifest, else to the resolutions (32); 29 (36810) goes to 32.
#pragma once

#include "engine/steps/framework/interruptible_step.h"
#include "engine/steps/stream/stream_step_infos.h"

namespace test_manager::step {

class StreamAnalyzeReadyStep final
    : public step_manager::InterruptibleStep<kStreamAnalyzeReadyInfo> {
public:
    using InterruptibleStep::InterruptibleStep;

    utils::async::Task<Result> run() override;
};

class StreamAnalyzeMpdReadyStep final
    : public step_manager::InterruptibleStep<kStreamAnalyzeMpdReadyInfo> {
public:
    using InterruptibleStep::InterruptibleStep;

    utils::async::Task<Result> run() override;
};

}  // namespace test_manager::step
