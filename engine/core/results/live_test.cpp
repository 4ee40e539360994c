// Rebuilding the live test record at the start of a run, and its step during
// the web player's stages.
#include "engine/core/results/live_test.h"

#include "engine/core/results/test_parts.h"
#include "engine/runtime/events/event_definitions.h"
#include "engine/runtime/logging/engine_loggers.h"

namespace core::results {

// The new record is complete before it replaces the old one, so config may belong to the old
// record. References into the old record's parts end here.
zelto::pimpl::Test& reset_live_test(EngineData& data, const zelto::pimpl::TestConfig& config,
                                    std::uint32_t test_type_mask) {
    zelto::pimpl::Test test;
    test.running = true;
    test.config = config;

    // The phase masks are tested only inside this branch. A phase left out stays an empty
    // optional, and computeStatistics throws when latency is missing.
    if (mask_has_any(test_type_mask, kMaskSpeed)) {
        auto& speed = test.speed.emplace();
        // The plain and the file download share one part, so a mask with either bit or both yields
        // a single download phase.
        if (mask_has_any(test_type_mask, kMaskDownload | kMaskDownloadFile)) {
            speed.download.emplace();
        }
        if (mask_has_any(test_type_mask, kMaskUpload | kMaskUploadFile)) {
            speed.upload.emplace();
        }
        if (mask_has_any(test_type_mask, kMaskLatency)) {
            speed.latency.emplace();
        }
    }
    if (mask_has_any(test_type_mask, kMaskBrowse)) {
        test.browse.emplace();
    }
    if (mask_has_any(test_type_mask, kMaskStream)) {
        test.stream.emplace();
    }
    return data.test.emplace(std::move(test));
}

void switch_step(zelto::pimpl::Test& test, event::EventId event_index) {
    const auto& definition = event::event_record(event_index);
    logging::loggers::step()->info("js switching to step {}", definition.name);
    test.step = definition.public_code;
}

}  // namespace core::results
