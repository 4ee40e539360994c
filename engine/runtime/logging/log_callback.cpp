#include "engine/runtime/logging/log_callback.h"

#include <atomic>

namespace {

// Written only by set_log_callback; read once per record by every sink.
std::atomic<zelto::internal::LogCallback> callback_slot{nullptr};

}  // namespace

namespace zelto::internal {

void set_log_callback(LogCallback callback) {
    callback_slot.store(callback);
}

}  // namespace zelto::internal

namespace logging {

zelto::internal::LogCallback log_callback() {
    return callback_slot.load();
}

}  // namespace logging
