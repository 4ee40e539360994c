// The disabled-test steps' outcome and the part they mark.
#include "engine/steps/pauses/test_disabled_step.h"

#include "engine/api/test_status_type.h"
#include "engine/core/engine_data/engine_data.h"
#include "engine/core/event_manager/event_manager.h"

namespace test_manager::step {

// The status is written only into a part that already exists; an absent browse or stream part is
// not created just to carry it. An empty data.test ends the call before the dereference below.
void mark_part_disabled(core::EngineData& data, test::TestPart part) {
    if (!data.test) {
        return;
    }
    zelto::pimpl::Test& test = *data.test;
    if (part == test::TestPart::Browse && test.browse) {
        test.browse->status = zelto::TestStatusDisabled;
    } else if (part == test::TestPart::Stream && test.stream) {
        test.stream->status = zelto::TestStatusDisabled;
    }
}

// Exactly one event goes out per call. TestDisabledStep::do_next routes on the result: true marks
// the part and yields the successor, false yields kTestEndStep.
bool report_disabled_wait(utils::event_loop::ResumeReason reason, event::EventManager& events) {
    if (reason == utils::event_loop::ResumeReason::Ok) {
        events.emit(event::compact_index(zelto::ZeltoEventTestDisabledTimeElapsed));
        return true;
    }
    // Every reason other than Ok lands here, Interrupted included, whereas pause_outcome emits
    // nothing for that one.
    events.emit(event::compact_index(zelto::ZeltoEventTestDisabledError));
    return false;
}

}  // namespace test_manager::step
