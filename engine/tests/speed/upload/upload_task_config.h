// test_manager::upload::TaskConfig: an upload task's configuration, the
// common one plus its multipart boundary, its first part size, the largest
// chunk of a part and the phase's shared data buffer.
#pragma once

#include <cstdint>
#include <string>

#include "engine/runtime/utils/random.h"
#include "engine/tests/speed/transfer/task_config.h"
#include "engine/tests/speed/upload/upload_body.h"

namespace test_manager::upload {

struct TaskConfig : common::TaskConfig {
    // Drawn per task, so that every task has its own.
    std::string boundary = utils::random_string(14);
    std::uint64_t part_size = 0;
    std::uint64_t block_size = kBlockSize;
    // Not owned; the manager's data buffer, alive for the phase.
    const std::string* data_buffer = nullptr;
};

}  // namespace test_manager::upload
