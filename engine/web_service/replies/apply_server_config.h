// The configuration replies applied to the test settings, setting by setting,
// each through its own Auto flag (server_values.h), so that a reply changes
// what the host left automatic and nothing else. The caller decides which
// blocks apply (a speed block only when the test runs that phase).
//
// The speed test's own tuning ("ThreadsMax", "MaxBlockSize",
// "RandomBufferSize", "MinimalWindow", "TASThreshold") has no setting and is
// taken from the reply by the speed test itself.
#pragma once

#include "engine/api/test_config/test_config_browse_data.h"
#include "engine/api/test_config/test_config_speed_phases_data.h"
#include "engine/api/test_config/test_config_stream_data.h"
#include "engine/web_service/replies/browse_config_reply.h"
#include "engine/web_service/replies/speed_config.h"
#include "engine/web_service/replies/stream_config_reply.h"

namespace web_service {

// threads, duration, slow-start period (low 16 bits of "CacheDuration", when
// present), file size (when present). A "Threads" of 0 keeps the setting.
void apply_download_config(const SpeedDownloadConfig& reply,
                           zelto::pimpl::TestConfigSpeedDownload& settings);

// As for download; "CacheDuration" is always given here.
void apply_upload_config(const SpeedUploadConfig& reply,
                         zelto::pimpl::TestConfigSpeedUpload& settings);

// samples (low byte of "Samples"), interval, timeout, protocol ("tcp-ec"
// gives TcpEc, "tcp-oc" TcpOc).
void apply_latency_config(const SpeedLatencyConfig& reply,
                          zelto::pimpl::TestConfigSpeedLatency& settings);

// The four time-outs, the minimum time between URL starts (when present) and
// the URL texts in reply order.
void apply_browse_config(const BrowseConfig& reply, zelto::pimpl::TestConfigBrowse& settings);

// Time-outs and limits, the skip limit widened to double, and the resolutions
// as a whole list, sorted ascending afterwards whether or not they were
// replaced.
void apply_stream_config(const StreamConfig& reply, zelto::pimpl::TestConfigStream& settings);

}  // namespace web_service
