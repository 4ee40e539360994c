// The wait between two runs of a series.
#include "engine/steps/closing/next_test_wait.h"

#include <algorithm>

#include "engine/core/engine_data/engine_data.h"
#include "engine/core/event_manager/event_manager.h"
#include "engine/runtime/async/async_timer.h"
#include "engine/runtime/events/event_rows.h"
#include "engine/runtime/logging/engine_loggers.h"
#include "engine/runtime/utils/time.h"

namespace test_manager::step {

namespace {

// One engine tick is 100 ns.
constexpr std::int64_t kTicksPerMs = 10000;

// Puts the wait's fields back to 0 on every way out, the frame's destruction
// included.
class WaitFieldsReset {
public:
    explicit WaitFieldsReset(core::EngineData& data) : data_(data) {}
    WaitFieldsReset(const WaitFieldsReset&) = delete;
    WaitFieldsReset& operator=(const WaitFieldsReset&) = delete;
    ~WaitFieldsReset() {
        // Unlike the wait itself, the destructor must not throw, so it tests for a live test
        // before writing to it.
        if (data_.test) {
            data_.test->timeBeforeNextTest = 0;
        }
        data_.info.nextTestType = zelto::TestType::None;
    }

private:
    core::EngineData& data_;
};

}  // namespace

std::int64_t next_test_due(std::int64_t start_ticks, std::uint32_t min_between_starts_ms,
                           std::int64_t now_ticks, std::uint32_t idle_ms) {
    // The 64-bit kTicksPerMs widens the product: 600000 ms gives 6000000000 ticks, more than 32
    // bits hold. For example, start 0 with a 60000 ms minimum gives 600000000; now 500000000 with
    // 5000 ms idle gives 550000000, so the first is the due time.
    return std::max(start_ticks + min_between_starts_ms * kTicksPerMs,
                    now_ticks + idle_ms * kTicksPerMs);
}

utils::async::Task<utils::event_loop::ResumeReason> wait_until_next_test(
    core::EngineData& data, event::EventManager& events, std::int64_t run_start_ticks,
    zelto::TestType next_type, utils::event_loop::AsyncContext* parent) {
    using utils::event_loop::ResumeReason;
    // This reference points into the live test and is used only before the first suspension; the
    // loop looks the test up again on each pass.
    const zelto::pimpl::TestConfig& config = data.test.value().config;
    const std::int64_t due =
        next_test_due(run_start_ticks, config.minTimeBetweenTestsStarts.value,
                      utils::system_ticks_now(), config.idleTimeBeforeNextTest.value);
    data.info.nextTestType = next_type;
    WaitFieldsReset reset_on_exit(data);

    utils::event_loop::AsyncTimer tick(kNextTestUpdatePeriod, parent);
    for (;;) {
        // Clamped at 0 because a due time already passed would give a negative number, which the
        // cast to 32 bits would turn into a huge remaining time.
        const std::int64_t left =
            std::max<std::int64_t>((due - utils::system_ticks_now()) / kTicksPerMs, 0);
        // The live test stays for the whole series; a missing one is a fault
        // of the caller, reported like the first read above.
        data.test.value().timeBeforeNextTest = static_cast<std::uint32_t>(left);
        logging::loggers::step()->info("time before next test update, remaining: {}", left);
        events.emit(event::compact_index(zelto::ZeltoEventTestTimeBeforeNextTestUpdate));

        // Waiting comes before the due check, which guarantees one tick even when the due time has
        // passed. The end is also rounded up to a tick: with 700 ms left, the wait returns after
        // about 1000 ms.
        const ResumeReason reason = co_await tick;
        if (reason != ResumeReason::Ok) {
            co_return reason;
        }
        if (utils::system_ticks_now() >= due) {
            co_return ResumeReason::Ok;
        }
    }
}

}  // namespace test_manager::step
