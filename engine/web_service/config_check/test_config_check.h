// The check of a run's configuration before anything is measured: the range
// checks (range_checks.h) and then the combinations of settings the engine
// cannot run. The combinations look at the values whatever the Auto flags say
// (an automatic value holds its default, and the defaults pass).
#pragma once

#include "engine/api/test_config/test_config_data.h"
#include "engine/web_service/config_check/check_result.h"

namespace web_service::config_check {

// In order, the first failure ends it:
//   1. `extended_parameters_read` false (the run could not read the extended
//      parameters in `metadata`; the caller reads them first, logging as it
//      goes): the metadata event;
//   2. validate(config);
//   3. a file download (type 8) with a fixed download thread count above 1,
//      else that count becomes 1; the same for a file upload (type 9);
//   4. the urls times idleTimeBeforeNextUrl (32-bit, wrapping) and
//      minTimeBetweenUrlsStarts must each be below the browse globalTimeout;
//   5. urlTimeout below globalTimeout; 6. fcpTimeout below urlTimeout;
//   7. fixed resolutions together with the "url" provider are refused;
//   8. provider and code must both be fixed or both automatic.
// The only change made is the thread count of step 3.
CheckResult check_test_config(zelto::pimpl::TestConfig& config, bool extended_parameters_read);

}  // namespace web_service::config_check
