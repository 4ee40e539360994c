// zelto_test::peers::StreamsPeer: the media files of a folder (the test media
// of tests/support/media) on 127.0.0.1, over plain HTTP and HTTPS (the good
// leaf of the test CA, with the CA in the chain it sends), for the stream
// player and the web player.
//
// GET and HEAD of "/<file>" under the folder answer 200 with the file, or 206
// for a Range of one span ("bytes=a-b", "bytes=a-", "bytes=-n"), 416 for a
// range past the end; "Accept-Ranges: bytes" is always sent. A file that is
// not there (or a path leaving the folder) answers 404. Besides the files it
// serves the pages of stream_pages.h: "/video.html" (a video's page) and
// "/injection.html" (a page whose scripts find the streams).
//
// The query of a request shapes how its body is sent:
//   rate=<bytes per second>  the body goes out in pieces at that rate
//                            (a stream that plays faster than it arrives)
//   stall_after=<bytes>      only that many body bytes are sent; then the
//                            connection is held, sending nothing, until the
//                            client leaves or the peer stops
// e.g. url("/clip_720.webm", false, "rate=60000&stall_after=100000").
//
// Every request is recorded before its reply is sent; its body_bytes grow as
// the body goes out. Thread-safe. The
// destructor stops the acceptor, closes every connection and joins all
// threads.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/peers/test_ca.h"

namespace zelto_test::peers {

struct StreamsPeerOptions {
    std::string media_folder;          // the files served
    std::shared_ptr<const TestCa> ca;  // null: TestCa::shared()
};

struct StreamRequest {
    std::string method;
    std::string target;                // as on the request line
    std::string path;                  // the target without its query
    std::optional<std::string> range;  // the Range header as sent
    int status = 0;
    std::size_t body_bytes = 0;  // body bytes sent
    bool tls = false;
};

class StreamsPeer {
public:
    // Throws std::runtime_error when 127.0.0.1 cannot be bound or the TLS
    // context cannot be made.
    explicit StreamsPeer(StreamsPeerOptions options);
    StreamsPeer(const StreamsPeer&) = delete;
    StreamsPeer& operator=(const StreamsPeer&) = delete;
    ~StreamsPeer();

    std::uint16_t port(bool tls = false) const;
    // "http://127.0.0.1:<port><path>[?<query>]", or https on the TLS port.
    std::string url(std::string_view path, bool tls = false, std::string_view query = {}) const;
    // The CA file a client trusts the HTTPS port with (ZELTO_EXTRA_CA_FILE).
    const std::string& ca_file() const;
    // Bytes of a file of the folder; 0 when it is not there.
    std::size_t file_size(std::string_view path) const;

    std::vector<StreamRequest> requests() const;
    // Waits until a request for `path` has been recorded; false when the
    // deadline passed first.
    bool wait_for_request(std::string_view path,
                          std::chrono::milliseconds deadline = std::chrono::seconds(10)) const;

    // Closes the listeners and every connection; the destructor calls it.
    void stop();

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace zelto_test::peers
