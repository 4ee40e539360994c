// The run's test parts and their statuses on interruption.
#include "engine/core/results/test_parts.h"

#include <iterator>

namespace core::results {

namespace {

// A part the mask selects is present in a live record built for that mask;
// reaching it through value() keeps the failure of a missing part loud.
zelto::TestStatusType& part_status(zelto::pimpl::Test& test, std::uint32_t part) {
    switch (part) {
        case kStageSpeed:
            return test.speed.value().status;
        case kStageBrowse:
            return test.browse.value().status;
        default:
            return test.stream.value().status;
    }
}

}  // namespace

std::set<std::uint32_t> test_parts(std::uint32_t test_type_mask) {
    std::set<std::uint32_t> parts;
    if (mask_has_any(test_type_mask, kMaskSpeed)) {
        parts.insert(kStageSpeed);
    }
    if (mask_has_any(test_type_mask, kMaskBrowse)) {
        parts.insert(kStageBrowse);
    }
    if (mask_has_any(test_type_mask, kMaskStream)) {
        parts.insert(kStageStream);
    }
    return parts;
}

void set_test_part_statuses(zelto::pimpl::Test& test, std::uint32_t test_type_mask,
                            std::uint32_t current_stage, zelto::TestStatusType status) {
    const auto parts = test_parts(test_type_mask);
    const auto current = parts.find(current_stage);
    if (current == parts.end()) {
        return;
    }
    part_status(test, *current) = status;
    for (auto later = std::next(current); later != parts.end(); ++later) {
        part_status(test, *later) = zelto::TestStatusSkip;
    }
}

}  // namespace core::results
