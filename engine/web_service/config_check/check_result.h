// web_service::config_check::CheckResult: the verdict of a configuration
// check: nothing when the configuration passes, else the compact index of the
// event that names the first setting (or combination) found wrong.
#pragma once

#include <expected>

#include "engine/runtime/events/event_definition.h"

namespace web_service::config_check {

using CheckResult = std::expected<void, event::EventId>;

}  // namespace web_service::config_check
