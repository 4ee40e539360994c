// test_manager::step::DownloadTest<FromFile>: the download phase of the speed
// test (step 5), in duration mode (false) or file mode (true).
//
// The step's time-out stops at the phase's first received byte, so until
// then a silent server freezes the step. The phase's connection id goes to
// the run state, marked echoed only when every task's last reply carried it
// back: the statistics step asks the servers' TCP statistics by that id.
// Yields 6, or 36 when the phase did not run to its end.
#pragma once

#include "engine/core/engine_data/engine_data.h"
#include "engine/runtime/event_loop/timer.h"
#include "engine/steps/framework/interruptible_step.h"
#include "engine/steps/speed/speed_step_infos.h"
#include "engine/tests/speed/download/download_test_manager.h"

namespace test_manager::step {

template <bool FromFile>
class DownloadTest final : public step_manager::InterruptibleStep<kDownloadTestInfo> {
public:
    using InterruptibleStep::InterruptibleStep;

    utils::async::Task<Result> do_next(zelto::Timer& timer) override {
        static_cast<void>(this->data().test.value());
        static_cast<void>(this->run_state().pool.value());
        download::DownloadTestManager manager(this, this->data(), this->run_state(),
                                              this->events());
        test::PhaseConnectionId& id = this->run_state().downloadConnectionId;
        id.value = std::string(manager.connection_id());
        const common::TransferOutcome result = co_await manager.run(
            FromFile ? download::Mode::File : download::Mode::Duration, [&timer] { timer.stop(); });
        id.echoed = manager.connection_id_matched();
        co_return result == common::TransferOutcome::Done ? step_manager::kSpeedDownloadStatsStep
                                                          : step_manager::kTestEndStep;
    }
};

}  // namespace test_manager::step
