// What a transfer task reports about its connections, on its own thread,
// through its event delegate. The base delegates do nothing; the phase's
// ThreadEventListener (phase_listener.h) carries the reports to the engine
// loop.
#pragma once

#include <cstdint>

#include "engine/tests/speed/transfer/server_reply.h"

namespace test_manager::common {

// One new connection of a task, once its handshake step succeeded (at
// once for a plain connection).
struct Connection {
    std::int64_t connect_time = 0;    // microseconds
    std::int64_t handshake_time = 0;  // microseconds
};

}  // namespace test_manager::common

namespace test_manager::download {

class EventDelegate {
public:
    virtual ~EventDelegate() = default;
    // A reply with status 200 arrived.
    virtual void on_headers_complete(const common::Headers&) {}
    virtual void on_connection(const common::Connection&) {}
    virtual void on_stream_read_error() {}
    virtual void on_stream_write_error() {}
    virtual void on_stream_error() {}
};

}  // namespace test_manager::download

namespace test_manager::upload {

class EventDelegate {
public:
    virtual ~EventDelegate() = default;
    // A part's reply arrived (any status).
    virtual void on_headers_complete(const common::Headers&) {}
    // A part was sent; the answer is the size of the task's next part.
    virtual std::uint64_t on_part_sent(std::uint16_t status, std::int64_t elapsed_us,
                                       std::uint64_t part_size) {
        static_cast<void>(status);
        static_cast<void>(elapsed_us);
        static_cast<void>(part_size);
        return 0;
    }
    virtual void on_connection(const common::Connection&) {}
    // The task's sent-byte count left 0.
    virtual void on_first_send() {}
    virtual void on_stream_read_error() {}
    virtual void on_stream_write_error() {}
    virtual void on_stream_error() {}
};

}  // namespace test_manager::upload
