// The pages peer seen through plain sockets and OpenSSL, without the browser:
// when the browser tests fail, these tell whether the peer is to blame.
#include "support/peers/pages/pages_peer.h"

#include <gtest/gtest.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>

#include "support/peers/loopback_client.h"

namespace {

using zelto_test::peers::PagesPeer;

// A reply that is cut off after its head still has `head` filled in, with `status` 0 and `body`
// empty.
struct Fetched {
    bool answered = false;  // a whole reply arrived
    int status = 0;
    std::string head;
    std::string body;
};

// One GET over a fresh connection, plain or TLS (trusting only the peer's
// CA). Reads give up after `timeout_ms`.
class PageClient {
public:
    // A failure does not throw but leaves fd_ negative or the TLS handshake incomplete, so tests
    // ask connected() first.
    PageClient(const PagesPeer& peer, bool tls, int timeout_ms = 10000)
        : fd_(zelto_test::peers::connect_to_loopback(peer.port(tls), false, timeout_ms)) {
        if (fd_ >= 0 && tls) {
            tls_ = zelto_test::peers::start_tls_client(fd_, false, peer.ca_file());
        }
    }
    ~PageClient() {
        // The SSL object works on this descriptor, so it goes first; a descriptor number closed
        // earlier could be reused while the object still refers to it.
        tls_.ssl.reset();
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }

    bool connected(bool tls) const { return fd_ >= 0 && (!tls || tls_.connected); }
    SSL* ssl() const { return tls_.ssl.get(); }

    Fetched get(const std::string& target) {
        Fetched fetched;
        const std::string request =
            "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: keep-alive\r\n\r\n";
        if (!write(request)) {
            return fetched;
        }
        std::string received;
        std::size_t head_end = std::string::npos;
        std::size_t body_size = 0;
        char buffer[16384];
        // The order of the tests matters: until the head is complete head_end is npos, and adding
        // to it would wrap. With the blank line found at 120 and a length of 100, the loop ends at
        // 224 bytes.
        while (head_end == std::string::npos || received.size() < head_end + 4 + body_size) {
            const int n = read(buffer, sizeof(buffer));
            // A timeout, a close and an error all end here. The head is kept so that a test can
            // look at a reply that never completes.
            if (n <= 0) {
                if (head_end != std::string::npos) {
                    fetched.head = received.substr(0, head_end + 2);
                }
                return fetched;
            }
            received.append(buffer, static_cast<std::size_t>(n));
            // Searches all that was received, not just the new piece, so a blank line split
            // between two reads is still found.
            if (head_end == std::string::npos &&
                (head_end = received.find("\r\n\r\n")) != std::string::npos) {
                const auto length = zelto_test::peers::header_value(
                    received.substr(0, head_end + 2), "Content-Length");
                // A reply without Content-Length counts as having no body.
                body_size = length ? std::stoul(*length) : 0;
            }
        }
        fetched.answered = true;
        // The + 2 keeps the line end of the last header field and drops only the empty line.
        fetched.head = received.substr(0, head_end + 2);
        // Takes the three characters after the first space: "HTTP/1.1 404 Not Found" gives 404.
        fetched.status = std::stoi(fetched.head.substr(fetched.head.find(' ') + 1, 3));
        fetched.body = received.substr(head_end + 4, body_size);
        return fetched;
    }

private:
    bool write(const std::string& bytes) {
        if (tls_.ssl) {
            // By default SSL_write succeeds only once all bytes are written, so a positive result
            // is enough. The plain branch has to compare the count, because send() may take fewer.
            return SSL_write(tls_.ssl.get(), bytes.data(), static_cast<int>(bytes.size())) > 0;
        }
        // MSG_NOSIGNAL turns a write to a closed connection into an error result instead of a
        // SIGPIPE that would end the test program.
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(bytes.size());
    }
    int read(char* buffer, int size) {
        if (tls_.ssl) {
            const int n = SSL_read(tls_.ssl.get(), buffer, size);
            // OpenSSL keeps its errors in a queue per thread. One left over from a failed read
            // could be mistaken for the error of a later call, also on another connection.
            ERR_clear_error();
            return n;
        }
        return static_cast<int>(::recv(fd_, buffer, static_cast<std::size_t>(size), 0));
    }

    int fd_;
    zelto_test::peers::TlsClient tls_;
};

TEST(PagesPeer, ServesEveryPathOverHttpAndHttps) {
    PagesPeer peer;
    struct Case {
        std::string path;
        int status;
        std::string content_type;
    };
    const Case cases[] = {
        {"/page.html", 200, "text/html"},
        {"/style.css", 200, "text/css"},
        {"/script.js", 200, "text/javascript"},
        {"/image.bmp", 200, "image/bmp"},
        {"/console.html", 200, "text/html"},
        {"/animated.html", 200, "text/html"},
        {"/slow.html", 200, "text/html"},
        {std::string(PagesPeer::kMissingPage), 404, "text/html"},
    };
    for (const bool tls : {false, true}) {
        // One connection for all: the peer keeps it alive.
        PageClient client(peer, tls);
        ASSERT_TRUE(client.connected(tls)) << "tls " << tls;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.path + (tls ? " over TLS" : " plain"));
            const Fetched fetched = client.get(c.path);
            ASSERT_TRUE(fetched.answered);
            EXPECT_EQ(fetched.status, c.status);
            // Only the start is compared, because the HTML types go on with a charset.
            EXPECT_TRUE(zelto_test::peers::header_value(fetched.head, "Content-Type")
                            .value_or("")
                            .starts_with(c.content_type));
            EXPECT_FALSE(fetched.body.empty());
            // body_size() is 0 for the missing page, although its 404 has a body.
            if (c.status == 200) {
                EXPECT_EQ(fetched.body.size(), PagesPeer::body_size(c.path));
            }
        }
    }
    // Eight paths on two ports make 16. No wait is needed, because the peer records a request
    // before it answers it.
    EXPECT_EQ(peer.requests().size(), 2 * std::size(cases));
}

TEST(PagesPeer, PageNamesItsPartsAndTheConsolePageItsWarningLine) {
    PagesPeer peer;
    PageClient client(peer, false);
    const Fetched page = client.get("/page.html");
    std::size_t parts = 0;
    for (std::string_view part : PagesPeer::kPageParts) {
        SCOPED_TRACE(std::string(part));
        EXPECT_GT(PagesPeer::body_size(part), 0u);
        // The page does not link to itself, so only the other parts are searched for. Its size is
        // added below from the body received, which compares the served bytes with the computed
        // sum.
        if (part != "/page.html") {
            EXPECT_NE(page.body.find("\"" + std::string(part) + "\""), std::string::npos);
            parts += PagesPeer::body_size(part);
        }
    }
    EXPECT_EQ(PagesPeer::page_body_bytes(), page.body.size() + parts);

    const Fetched console = client.get("/console.html");
    std::size_t line_start = 0;
    for (std::uint32_t line = 1; line < PagesPeer::console_warning_line(); ++line) {
        line_start = console.body.find('\n', line_start) + 1;
    }
    const std::string line =
        console.body.substr(line_start, console.body.find('\n', line_start) - line_start);
    EXPECT_NE(line.find("console.warn('" + std::string(PagesPeer::kWarningText) + "')"),
              std::string::npos)
        << line;
    EXPECT_NE(console.body.find("pageProbeSend('" + std::string(PagesPeer::kPageMessage) + "')"),
              std::string::npos);
}

TEST(PagesPeer, SendsTheCaAfterTheLeaf) {
    PagesPeer peer;
    PageClient client(peer, true);
    ASSERT_TRUE(client.connected(true));
    // On the client side this chain includes the server's own certificate, hence two entries with
    // the leaf at 0. It belongs to the SSL object and must not be freed here.
    STACK_OF(X509)* chain = SSL_get_peer_cert_chain(client.ssl());
    ASSERT_NE(chain, nullptr);
    ASSERT_EQ(sk_X509_num(chain), 2);

    const std::string& pem = zelto_test::peers::TestCa::shared()->ca_certificate_pem();
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(
        BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
    std::unique_ptr<X509, decltype(&X509_free)> ca(
        PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr), X509_free);
    ASSERT_TRUE(ca);
    EXPECT_EQ(X509_cmp(sk_X509_value(chain, 1), ca.get()), 0);
    EXPECT_NE(X509_cmp(sk_X509_value(chain, 0), ca.get()), 0);
}

TEST(PagesPeer, NeverEndingPageHoldsTheConnectionUntilTheStop) {
    PagesPeer peer;
    // Short reads: the body never completes, and the stop ends the wait.
    PageClient client(peer, false, 300);
    // Returns once no byte has come for 300 ms; `answered` stays false because the body is far
    // short of its Content-Length.
    const Fetched held = client.get("/never_ending.html");
    EXPECT_FALSE(held.answered);
    EXPECT_NE(held.head.find("200 OK"), std::string::npos);
    EXPECT_TRUE(peer.wait_for_request("/never_ending.html"));
    peer.stop();
    // The client above was already connected, so a fresh connection is needed to show that the
    // listener is gone.
    EXPECT_FALSE(PageClient(peer, false).connected(false));
}

TEST(PagesPeer, SlowPageAnswersOnlyAfterItsDelayAndTheStopEndsItsWait) {
    using namespace std::chrono_literals;
    PagesPeer peer;
    const std::string held_path = PagesPeer::slow_path(60s);
    // This client stays open to the end of the test, so its request is still waiting when the stop
    // comes.
    PageClient impatient(peer, false, 300);
    EXPECT_FALSE(impatient.get(held_path).answered);
    EXPECT_TRUE(peer.wait_for_request(held_path));

    PageClient patient(peer, true);
    // Answered while the 60 s request is pending, which shows that one slow page does not hold up
    // other connections.
    const Fetched late = patient.get(PagesPeer::slow_path(100ms));
    ASSERT_TRUE(late.answered);
    EXPECT_EQ(late.status, 200);
    EXPECT_EQ(late.body.size(), PagesPeer::body_size("/slow.html"));
    // The 60 s wait still runs on its connection: the stop must cut it short.
    peer.stop();
}

TEST(PagesPeer, ClosedPortRefusesEveryConnectionWhileThePeerLives) {
    PagesPeer peer;
    const std::string url = peer.closed_port_url("/x");
    const std::string prefix = "http://127.0.0.1:";
    // These must be ASSERTs: std::stoi below throws when the URL has no number after the prefix.
    ASSERT_TRUE(url.starts_with(prefix)) << url;
    ASSERT_TRUE(url.ends_with("/x")) << url;
    const int port = std::stoi(url.substr(prefix.size()));
    ASSERT_GT(port, 0);
    // The refusing socket is bound at the same time as both listeners, so sharing a port number
    // with one would mean the URL names a live port.
    EXPECT_NE(port, peer.port(false));
    EXPECT_NE(port, peer.port(true));
    // The second attempt shows that the refusal lasts and is not used up by the first.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        const int fd =
            zelto_test::peers::connect_to_loopback(static_cast<std::uint16_t>(port), false, 1000);
        EXPECT_LT(fd, 0);
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

}  // namespace
