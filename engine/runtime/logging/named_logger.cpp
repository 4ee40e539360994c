#include "engine/runtime/logging/named_logger.h"

namespace logging {

std::shared_ptr<spdlog::logger> create_logger(const std::string& name) {
    auto logger = std::make_shared<spdlog::logger>(name);
    logger->set_level(spdlog::level::info);
    return logger;
}

}  // namespace logging
