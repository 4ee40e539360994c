// The range checks of a test configuration and of each of its parts. A
// setting whose Auto flag is set is never checked: the engine then uses its
// default or the web service's value. Within a record the settings are checked
// in field order and the first failure wins; lengths count bytes.
#pragma once

#include "engine/api/test_config/test_config_browse_data.h"
#include "engine/api/test_config/test_config_data.h"
#include "engine/api/test_config/test_config_speed_data.h"
#include "engine/api/test_config/test_config_speed_phases_data.h"
#include "engine/api/test_config/test_config_stream_data.h"
#include "engine/web_service/config_check/check_result.h"

namespace web_service::config_check {

// type not None, idleTimeBeforeNextTest >= 1000, then the speed, browse and
// stream parts, then metadata of at most 65535 bytes.
CheckResult validate(const zelto::pimpl::TestConfig& config);

// poolId <= 65535, poolIpVersion <= 6, protocol not None, then download,
// upload and latency.
CheckResult validate(const zelto::pimpl::TestConfigSpeed& speed);
// duration 1000..3600000 (one hour), fileSize >= 256 KiB, fileType <= 65535
// bytes, threads 1..255.
CheckResult validate(const zelto::pimpl::TestConfigSpeedDownload& download);
CheckResult validate(const zelto::pimpl::TestConfigSpeedUpload& upload);
// samples 1..100, samplesInterval <= 1000, samplesTimeout 300..10000, protocol
// not None.
CheckResult validate(const zelto::pimpl::TestConfigSpeedLatency& latency);
// globalTimeout and urlTimeout >= 100.
CheckResult validate(const zelto::pimpl::TestConfigBrowse& browse);
// fetchingTimeout 1000..120000, preloading and buffering >= 1000,
// skipPerformanceLimit 0..100, provider not None, code <= 65535 bytes.
CheckResult validate(const zelto::pimpl::TestConfigStream& stream);

}  // namespace web_service::config_check
