// zelto_test::peers::PagesPeer: web pages for the headless browser, on
// 127.0.0.1, over plain HTTP and HTTPS (a leaf of the test CA, with the CA
// itself in the chain it sends).
//
// Paths (the same on both ports):
//   /page.html          a document with a style sheet, a script and an image:
//   /style.css, /script.js, /image.bmp   (kPageParts, bodies of fixed sizes)
//   /console.html       writes one console message of each level (debug, log,
//                       info, warning, error), then calls
//                       window.pageProbeSend("hi") when the binding is there
//   /animated.html      repaints every animation frame (for the frame rate)
//   /never_ending.html  sends the head and part of the document (which logs
//                       kStillLoading to the console), then holds the
//                       connection until the peer stops: the load never ends
//   /slow.html?ms=N     waits N ms (less when the peer stops first), then
//                       serves a small page: a load slower than a time limit
//                       (slow_path())
//   anything else       404 with a short HTML body (kMissingPage is one)
// Every request is recorded by its target. closed_port_url() names a port
// that refuses every connection.
//
// Thread-safe. The destructor stops the acceptor, closes every connection and
// joins all threads.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/peers/test_ca.h"

namespace zelto_test::peers {

struct PagesPeerOptions {
    std::shared_ptr<const TestCa> ca;  // null: TestCa::shared()
};

class PagesPeer {
public:
    // /page.html and its three parts, in that order.
    static constexpr std::string_view kPageParts[] = {"/page.html", "/style.css", "/script.js",
                                                      "/image.bmp"};
    // What /console.html writes at warning level, and what it sends.
    static constexpr std::string_view kWarningText = "warning text";
    static constexpr std::string_view kPageMessage = "hi";
    // What /never_ending.html logs from the part it sends.
    static constexpr std::string_view kStillLoading = "still loading";
    // A path the peer answers with 404.
    static constexpr std::string_view kMissingPage = "/missing.html";

    // "/slow.html?ms=<delay>".
    static std::string slow_path(std::chrono::milliseconds delay);

    // Throws std::runtime_error when 127.0.0.1 cannot be bound or the TLS
    // context cannot be made.
    explicit PagesPeer(PagesPeerOptions options = {});
    PagesPeer(const PagesPeer&) = delete;
    PagesPeer& operator=(const PagesPeer&) = delete;
    ~PagesPeer();

    std::uint16_t port(bool tls = false) const;
    // "http://127.0.0.1:<port><path>", or https on the TLS port.
    std::string url(std::string_view path, bool tls = false) const;
    // The same over "localhost" (the name the leaf certificate holds).
    std::string localhost_url(std::string_view path, bool tls = false) const;
    // "http://127.0.0.1:<port><path>" on a port the peer keeps bound without
    // listening on it: every connection is refused, and no other program can
    // take the port while the peer lives.
    std::string closed_port_url(std::string_view path = "/") const;
    // The CA file a client trusts the HTTPS port with (ZELTO_EXTRA_CA_FILE).
    const std::string& ca_file() const;

    // Body bytes of `path` (as served with 200); 0 for a path not served.
    static std::size_t body_size(std::string_view path);
    // Sum of the bodies of kPageParts.
    static std::size_t page_body_bytes();
    // Line (1-based) of the console warning in /console.html.
    static std::uint32_t console_warning_line();

    // Targets of the requests seen so far ("/page.html"), in arrival order.
    std::vector<std::string> requests() const;
    // Waits until `target` has been requested; false when the deadline passed.
    bool wait_for_request(std::string_view target,
                          std::chrono::milliseconds deadline = std::chrono::seconds(10)) const;

    // Closes the listeners and every connection; the destructor calls it.
    void stop();

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace zelto_test::peers
