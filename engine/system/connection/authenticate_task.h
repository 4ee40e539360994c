// web_service::authenticate_task: one authentication exchange of the
// web-service manager as a task of its own, for callers that keep or await it
// apart from the manager.
#pragma once

#include "engine/runtime/async/task.h"
#include "engine/web_service/authentication/token_provider.h"

namespace web_service {

class WebServiceManager;

// Yields what WebServiceManager::request_authenticate yields, value or
// status, unchanged; its exception is rethrown to the awaiter. `manager` must
// outlive the task.
utils::async::Task<authentication::AuthenticationOutcome> authenticate_task(
    WebServiceManager& manager);

}  // namespace web_service
