// The two byte counters of one transfer task. The task's thread is the only
// writer; the sampler on the engine loop reads them once per tick.
//   wire:    bytes the task's sockets received (download) or sent (upload)
//   content: response-body bytes received (download) or payload bytes the
//            request body produced (upload)
#pragma once

#include <atomic>
#include <cstdint>

namespace test_manager::common {

struct TransferStats {
    std::atomic<std::uint64_t> wire{0};
    std::atomic<std::uint64_t> content{0};
};

}  // namespace test_manager::common

namespace test_manager::download {
using TaskStats = common::TransferStats;
}
namespace test_manager::upload {
using TaskStats = common::TransferStats;
}
