// logging::CallbackSink: a spdlog sink that hands each record to a function.
// spdlog 1.10 has no callback sink of its own.
//
// Records reach the function under the sink's own (non-recursive) mutex, so
// one sink delivers its records one at a time and in order; different sinks
// deliver concurrently.
#pragma once

#include <spdlog/details/log_msg.h>
#include <spdlog/sinks/base_sink.h>

#include <functional>
#include <mutex>

namespace logging {

class CallbackSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    using Callback = std::function<void(const spdlog::details::log_msg&)>;

    explicit CallbackSink(Callback callback) : callback_(std::move(callback)) {}

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override { callback_(msg); }
    void flush_() override {}

private:
    Callback callback_;
};

}  // namespace logging
