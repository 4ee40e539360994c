// Merging the speed configuration of a getServers reply into the running
// test: each speed setting the host left automatic takes the web service's
// value (a fixed setting keeps the host's), for the phases the run measures
// only; the upload tuning and the latency threshold and window, which have
// no setting, go to the run state. The extended parameters of the run, when
// present, then override thread counts and upload tuning whatever the flags.
#pragma once

#include <cstdint>

#include "engine/api/test_config/test_config_speed_data.h"
#include "engine/tests/run/run_state.h"
#include "engine/web_service/replies/speed_config.h"

namespace test_manager::step {

// Bits of a run's test-type mask.
inline constexpr std::uint32_t kMaskDownload = 1;
inline constexpr std::uint32_t kMaskUpload = 2;
inline constexpr std::uint32_t kMaskLatency = 4;
inline constexpr std::uint32_t kMaskDownloadFile = 32;
inline constexpr std::uint32_t kMaskUploadFile = 64;

// download (mask 1 or 32): threads, duration, slow start, file size;
// upload (mask 2 or 64): the same, then the run's upload tuning replaced as a
// whole from "MaxBlockSize", "ThreadsMax", "RandomBufferSize";
// latency (mask 4): samples, interval, time-out, protocol, then the run's
// latency threshold ("TASThreshold") and minimal window (100 when absent).
void merge_speed_config(const web_service::SpeedConfig& reply, std::uint32_t test_type_mask,
                        zelto::pimpl::TestConfigSpeed& speed, test::RunState& run);

}  // namespace test_manager::step
