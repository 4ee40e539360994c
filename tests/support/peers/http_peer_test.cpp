// The HTTP peer seen through plain sockets and OpenSSL, without the engine:
// when the network client's tests fail, these tell whether the peer is to blame.
#include "support/peers/http_peer.h"

#include <gtest/gtest.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <ostream>
#include <string>

#include "support/peers/loopback_client.h"

namespace {

using zelto_test::peers::HttpPeer;
using zelto_test::peers::HttpPeerOptions;
using zelto_test::peers::Leaf;
using zelto_test::peers::Reply;
using zelto_test::peers::TestCa;

// Tests here connect over IPv4 only. The 10000 ms receive timeout turns a silent peer into a
// failed recv, which read_bytes treats like the end of the stream.
int connect_to(std::uint16_t port) {
    return zelto_test::peers::connect_to_loopback(port, false, 10000);
}

// Reads until `count` bytes arrived or the stream ended.
std::string read_bytes(int fd, std::size_t count) {
    // The result can be longer than `count`, since each recv appends whatever it got, up to 4096
    // bytes. Asking for one byte more than expected therefore exposes surplus bytes and waits for
    // the close.
    std::string data;
    char buffer[4096];
    while (data.size() < count) {
        const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
        // Zero is an orderly close, a negative value an error or the timeout. Both just end the
        // read, so a test sees short data and not the cause.
        if (n <= 0) {
            break;
        }
        data.append(buffer, static_cast<std::size_t>(n));
    }
    return data;
}

TEST(HttpPeer, KeepsConnectionsAliveAndRecordsRequests) {
    HttpPeer peer;
    Reply chunked = Reply::ok("Wikipedia");
    chunked.framing = Reply::Framing::chunked;
    // Four bytes go into the first chunk and the remaining five into one more, giving "Wiki" and
    // "pedia".
    chunked.chunks = {4};
    peer.enqueue(chunked);
    peer.enqueue(Reply::status_only(404, "Not Found"));

    const int fd = connect_to(peer.port());
    ASSERT_GE(fd, 0);
    // Both requests go out in one send, so the peer has to stop exactly at the end of the chunked
    // body and keep the rest for its next parse.
    const std::string requests =
        "POST /a?x=1 HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n"
        "3\r\nabc\r\n0\r\n\r\n"
        "GET /b HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n";
    ASSERT_EQ(::send(fd, requests.data(), requests.size(), 0),
              static_cast<ssize_t>(requests.size()));
    const std::string expected =
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nWiki\r\n5\r\npedia\r\n0\r\n\r\n"
        "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";
    // The peer closes after the second answer, which ends the read.
    EXPECT_EQ(read_bytes(fd, expected.size() + 1), expected);
    ::close(fd);

    // Must come before the indexing below, which needs both records to be there.
    ASSERT_TRUE(peer.wait_for_requests(2));
    const auto recorded = peer.requests();
    EXPECT_EQ(recorded[0].method, "POST");
    EXPECT_EQ(recorded[0].target, "/a?x=1");
    EXPECT_EQ(recorded[0].body, "abc");
    // Sent as "Host" and looked up as "host": the lookup ignores case.
    EXPECT_EQ(recorded[0].header("host"), "h");
    // The index on a connection counts from zero, the connection number from one.
    EXPECT_EQ(recorded[1].index_on_connection, 1u);
    EXPECT_EQ(recorded[1].connection, 1u);
    EXPECT_EQ(peer.connections_accepted(), 1u);
}

TEST(HttpPeer, CutsAndDropsReplies) {
    HttpPeer peer;
    Reply cut = Reply::ok("0123456789");
    // The head is 39 bytes long (17 for the status line, 20 for "Content-Length: 10", 2 for the
    // empty line), so the cut falls after the first body byte.
    cut.cut_after = 40;
    peer.enqueue(cut);
    Reply dropped;
    dropped.drop = true;
    peer.enqueue(dropped);

    // Same order as the replies were enqueued, with a new connection for each.
    for (const std::size_t expected_size : {40u, 0u}) {
        const int fd = connect_to(peer.port());
        ASSERT_GE(fd, 0);
        const std::string request = "GET / HTTP/1.1\r\nHost: h\r\n\r\n";
        ::send(fd, request.data(), request.size(), 0);
        // Asking for far more than is expected leaves only the end of the stream or the timeout to
        // stop the read.
        EXPECT_EQ(read_bytes(fd, 1000).size(), expected_size);
        ::close(fd);
    }
}

struct TlsCase {
    const char* name;
    Leaf leaf;
    const char* host;  // checked as a DNS name, or as an address when it parses as one
    bool verifies;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const TlsCase& c, std::ostream* out) {
    *out << c.name;
}

class HttpPeerTls : public testing::TestWithParam<TlsCase> {};

TEST_P(HttpPeerTls, LeavesVerifyAgainstTheCaFileOnlyWhenTheyShould) {
    const TlsCase& c = GetParam();
    HttpPeerOptions options;
    options.tls = true;
    options.leaf = c.leaf;
    HttpPeer peer(options);
    peer.enqueue(Reply::ok("secret"));

    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> ctx(SSL_CTX_new(TLS_client_method()),
                                                          SSL_CTX_free);
    ASSERT_EQ(SSL_CTX_load_verify_locations(ctx.get(), peer.ca()->ca_file().c_str(), nullptr), 1);
    // With peer verification on, a bad chain or a name mismatch fails the handshake itself, so the
    // result of SSL_connect is the verdict under test.
    SSL_CTX_set_verify(ctx.get(), SSL_VERIFY_PEER, nullptr);
    std::unique_ptr<SSL, decltype(&SSL_free)> ssl(SSL_new(ctx.get()), SSL_free);
    X509_VERIFY_PARAM* param = SSL_get0_param(ssl.get());
    if (X509_VERIFY_PARAM_set1_ip_asc(param, c.host) != 1) {
        X509_VERIFY_PARAM_set1_host(param, c.host, 0);
        SSL_set_tlsext_host_name(ssl.get(), c.host);
    }
    const int fd = connect_to(peer.port());
    ASSERT_GE(fd, 0);
    SSL_set_fd(ssl.get(), fd);
    const bool connected = SSL_connect(ssl.get()) == 1;
    // A refused handshake is expected in some cases, and its errors would otherwise stay in the
    // thread's OpenSSL queue.
    ERR_clear_error();
    EXPECT_EQ(connected, c.verifies);
    if (connected) {
        const std::string request = "GET / HTTP/1.1\r\nHost: h\r\n\r\n";
        SSL_write(ssl.get(), request.data(), static_cast<int>(request.size()));
        char buffer[256];
        // One read is enough because a reply without a body delay is sent as a single piece, head
        // and body together.
        const int n = SSL_read(ssl.get(), buffer, sizeof(buffer));
        ASSERT_GT(n, 0);
        EXPECT_TRUE(std::string(buffer, static_cast<std::size_t>(n)).ends_with("secret"));
    }
    ::close(fd);
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Leaves, HttpPeerTls,
    testing::Values(TlsCase{"GoodByName", Leaf::good, "localhost", true},
                    TlsCase{"GoodByIPv4", Leaf::good, "127.0.0.1", true},
                    TlsCase{"GoodByIPv6", Leaf::good, "::1", true},
                    TlsCase{"WrongName", Leaf::wrong_name, "localhost", false},
                    TlsCase{"SelfSigned", Leaf::self_signed, "localhost", false}),
    [](const testing::TestParamInfo<TlsCase>& info) { return std::string(info.param.name); });

}  // namespace
