/*
 * Forwards to the manager from a coroutine whose frame holds just a reference to it.
 */
#include "engine/system/connection/authenticate_task.h"

#include "engine/web_service/client/web_service_manager.h"

namespace web_service {

utils::async::Task<authentication::AuthenticationOutcome> authenticate_task(
    WebServiceManager& manager) {
    co_return co_await manager.request_authenticate();
}

}  // namespace web_service
