// What an accepted result upload adds to the engine's last test result: the
// identifiers, score, statistics, records, geocoded address, share addresses
// and metadata that the "saveResult" reply carries.
#pragma once

#include "engine/api/test_result/test_result_data.h"
#include "engine/web_service/replies/save_result_reply.h"

namespace core {

// Each member only when the reply carries it; `share` only when all four
// share addresses are present; a geocoded part the reply lacks becomes an
// empty text.
void complete_result(zelto::pimpl::TestResult& result,
                     const web_service::save_result::Response& reply);

}  // namespace core
