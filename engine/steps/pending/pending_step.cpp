// Marking a part that a stand-in does not run.
#include "engine/steps/pending/pending_step.h"

#include "engine/steps/pauses/test_disabled_step.h"

namespace test_manager::step::pending {

void mark_not_run(core::EngineData& data, test::TestPart part) {
    mark_part_disabled(data, part);
}

}  // namespace test_manager::step::pending
