// The test parts of a run (speed, browse, stream) as the run's test-type mask
// selects them, and the statuses an interruption gives them.
//
// Parts are numbered like the stages the steps record while they execute: a
// stage outside these numbers (configuration, closing steps, the wait for the
// next run) is not a test part.
#pragma once

#include <cstdint>
#include <set>

#include "engine/api/test/test_data.h"
#include "engine/api/test_status_type.h"

namespace core::results {

// Bits of a run's test-type mask.
inline constexpr std::uint32_t kMaskDownload = 1;
inline constexpr std::uint32_t kMaskUpload = 2;
inline constexpr std::uint32_t kMaskLatency = 4;
inline constexpr std::uint32_t kMaskBrowse = 8;
inline constexpr std::uint32_t kMaskStream = 16;
inline constexpr std::uint32_t kMaskDownloadFile = 32;
inline constexpr std::uint32_t kMaskUploadFile = 64;
inline constexpr std::uint32_t kMaskSpeed =
    kMaskDownload | kMaskUpload | kMaskLatency | kMaskDownloadFile | kMaskUploadFile;

// True when the mask shares a bit with `bits`.
constexpr bool mask_has_any(std::uint32_t mask, std::uint32_t bits) {
    return (mask & bits) != 0;
}

// Stage numbers of the test parts.
inline constexpr std::uint32_t kStageSpeed = 2;
inline constexpr std::uint32_t kStageBrowse = 3;
inline constexpr std::uint32_t kStageStream = 4;

// The run's parts in execution order: speed, browse, stream as the mask selects.
std::set<std::uint32_t> test_parts(std::uint32_t test_type_mask);

// Marks an interruption during stage `current_stage`: the running part takes
// `status`, the parts after it TestStatusSkip, the parts before it keep theirs.
// A stage that is not one of the run's parts changes nothing.
void set_test_part_statuses(zelto::pimpl::Test& test, std::uint32_t test_type_mask,
                            std::uint32_t current_stage, zelto::TestStatusType status);

}  // namespace core::results
