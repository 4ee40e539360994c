// The upload steps of the speed test:
//   8 SpeedUploadDataGenerationStep  makes the run's upload payload (as many
//                                    random letters and digits as the tuning's
//                                    random buffer size) on a worker thread;
//                                    an interrupt does not cut it short. 9.
//   9 UploadTest<FromFile>           the upload phase, in duration mode
//                                    (false) or file mode (true).
//
// The upload phase's time-out stops at its first sent byte, so until then a
// silent server freezes the step. Its first part size: the tuning's global
// part size when set, else the file size (file mode), else 16 KiB shared over
// the threads. The phase's connection id goes to the run state, marked
// echoed only when every task's last reply carried it back. Yields 10, or 36
// when the phase did not run to its end.
#pragma once

#include "engine/core/engine_data/engine_data.h"
#include "engine/runtime/event_loop/timer.h"
#include "engine/steps/framework/interruptible_step.h"
#include "engine/steps/speed/speed_step_infos.h"
#include "engine/tests/speed/upload/upload_test_manager.h"

namespace test_manager::step {

class SpeedUploadDataGenerationStep final
    : public step_manager::InterruptibleStep<kSpeedUploadDataGenerationInfo> {
public:
    using InterruptibleStep::InterruptibleStep;

    // Leaves the time-out armed: a slow generation freezes the step.
    utils::async::Task<Result> run() override;
};

template <bool FromFile>
class UploadTest final : public step_manager::InterruptibleStep<kUploadTestInfo> {
public:
    using InterruptibleStep::InterruptibleStep;

    utils::async::Task<Result> do_next(zelto::Timer& timer) override {
        constexpr upload::Mode mode = FromFile ? upload::Mode::File : upload::Mode::Duration;
        const zelto::pimpl::Test& test = this->data().test.value();
        static_cast<void>(this->run_state().pool.value());
        test::RunState& run = this->run_state();
        upload::UploadTestManager manager(this, this->data(), run, this->events(),
                                          run.uploadPayload);
        manager.set_part_size(upload::startingPartSize(run.upload, test.config.speed.upload, mode));
        test::PhaseConnectionId& id = run.uploadConnectionId;
        id.value = std::string(manager.connection_id());
        const common::TransferOutcome result =
            co_await manager.run(mode, [&timer] { timer.stop(); });
        id.echoed = manager.connection_id_matched();
        co_return result == common::TransferOutcome::Done ? step_manager::kSpeedUploadStatsStep
                                                          : step_manager::kTestEndStep;
    }
};

}  // namespace test_manager::step
