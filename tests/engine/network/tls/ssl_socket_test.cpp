/*
 * Sends HTTPS requests to a local test peer and checks which certificates the client accepts, how
 * a refused handshake is reported, and when the TLS context reads its trusted authorities. Most
 * tests start a peer with a chosen leaf certificate, run a request on a test loop until it ends,
 * then look at the reply, the log and the connection pool. Environment variables select the
 * authorities, so their values must be in place before a context is first asked for. Tests that
 * need a different system store therefore run their check in a child process.
 */
#include "engine/network/tls/ssl_socket.h"

#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <stdlib.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../socket/run_task.h"
#include "engine/network/client/request_pipeline.h"
#include "engine/network/socket/socket_factory.h"
#include "engine/network/tls/ssl_client_context.h"
#include "support/log_capture.h"
#include "support/peers/http_peer.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"
#include "support/test_loop.h"

namespace {

using network::http::ErrorCode;
using zelto_test::peers::HttpPeer;
using zelto_test::peers::HttpPeerOptions;
using zelto_test::peers::Leaf;
using zelto_test::peers::Reply;

// Members are destroyed in reverse order, so the factory with its pooled connections goes away
// while the loop still exists. Keep the loop declared first.
class TlsClientTest : public testing::Test {
protected:
    // Runs once, before the first test of the suite. The variable stays set for the rest of the
    // process, which is why the death tests below remove it again before they start their child.
    static void SetUpTestSuite() {
        ::setenv("ZELTO_EXTRA_CA_FILE", zelto_test::peers::TestCa::shared()->ca_file().c_str(), 1);
    }

    // Options for the peer's IPv4 address that name `host` for the TLS checks.
    network::http::SessionOptions options_for(const std::string& host) {
        // With a fixed address the connection reaches the peer whatever `host` says. A name such
        // as other.invalid, which has no address of its own, can thus still get as far as the
        // certificate check. The factory is held by pointer and must outlive the request.
        network::http::SessionOptions options;
        options.host = host;
        options.address = utils::network::IpAddress::ipv4({127, 0, 0, 1});
        options.factory = &factory;
        return options;
    }

    zelto_test::TestLoop loop;
    network::SocketFactory factory;
    utils::event_loop::AsyncContext root;
};

TEST_F(TlsClientTest, CertificateFromTheTrustedCaIsAccepted) {
    HttpPeer peer(HttpPeerOptions{.tls = true, .leaf = Leaf::good});
    peer.set_default_reply(Reply::ok("secret"));
    // By name (server name indication and a DNS-name check) and by address
    // (an IP-address check, no server name sent).
    for (const std::string host : {"localhost", "127.0.0.1"}) {
        // A pool per host keeps the second request from reusing the first one's connection, which
        // would skip the handshake that the second pass is meant to check.
        network::SocketFactory own_factory;
        network::http::SessionOptions options = options_for(host);
        options.factory = &own_factory;
        auto url = network::Url::parse(peer.localhost_url("/tls"));
        ASSERT_TRUE(url);
        auto result = zelto_test::run_to_end(loop, network::http::perform(*url, options, &root));
        // There are two layers to unwrap: the outer value tells whether the run produced a result,
        // the inner one whether the request succeeded. The streamed error() on the next check is
        // evaluated only when that check fails, so it is not read from a successful result.
        ASSERT_TRUE(result) << host;
        ASSERT_TRUE(result->has_value()) << host << ": " << result->error().message;
        EXPECT_EQ((*result)->status(), 200) << host;
        EXPECT_EQ((*result)->body(), "secret") << host;
    }
}

TEST_F(TlsClientTest, UntrustedOrMismatchedCertificatesFailTheHandshake) {
    struct Case {
        const char* name;
        Leaf leaf;
        const char* host;
    };
    // The last case uses the leaf that the previous test accepts for localhost, so its chain is
    // fine and only the name comparison can refuse it. The expected outcome is the same for the
    // three cases.
    const Case cases[] = {
        {"wrong name", Leaf::wrong_name, "localhost"},
        {"self-signed", Leaf::self_signed, "localhost"},
        {"good leaf, other name asked", Leaf::good, "other.invalid"},
    };
    for (const Case& c : cases) {
        // The capture starts before the peer and the request so that it covers the whole
        // handshake. The caller only gets the general "socket error"; the certificate reason is
        // found in the log.
        zelto_test::LogCapture log;
        HttpPeer peer(HttpPeerOptions{.tls = true, .leaf = c.leaf});
        network::http::SessionOptions options = options_for(c.host);
        auto url = network::Url::parse(peer.localhost_url("/"));
        ASSERT_TRUE(url);
        auto result = zelto_test::run_to_end(loop, network::http::perform(*url, options, &root));
        ASSERT_TRUE(result) << c.name;
        ASSERT_FALSE(result->has_value()) << c.name;
        EXPECT_EQ(result->error().code, ErrorCode::SocketError) << c.name;
        EXPECT_EQ(result->error().message, "socket error") << c.name;
        EXPECT_TRUE(log.contains("[SSLSocket] [error] ssl error: ")) << c.name;
        EXPECT_TRUE(log.contains("certificate verify failed")) << c.name;
        // The peer must see no request at all: verification fails during the handshake, before any
        // HTTP bytes may be sent.
        EXPECT_EQ(peer.request_count(), 0u) << c.name;
        // The factory belongs to the fixture and is shared by the cases, so a broken connection
        // left in its pool would still be there for the next case.
        EXPECT_TRUE(factory.pool().empty()) << c.name << ": the failed connection left the pool";
    }
}

TEST_F(TlsClientTest, SocketStatesAroundTheSession) {
    HttpPeer peer(HttpPeerOptions{.tls = true});
    network::http::SessionOptions options = options_for("localhost");
    // No URL is involved here to supply the port, so it is copied from the peer by hand.
    options.port = peer.port();
    network::SSLSocket never_connected(options);
    EXPECT_EQ(never_connected.state(false), network::BaseSocket::State::Pending);
    std::size_t length = 1;
    std::byte byte{};
    // Reading before any connection exists reports a failure instead of waiting for data.
    EXPECT_EQ(never_connected.read(&byte, length), network::BaseSocket::OperationResult::Failed);
    EXPECT_EQ(never_connected.close(), network::BaseSocket::OperationResult::Done);
    // Closing works without a prior connection and moves the state from Pending to Closed. From
    // then on a handshake is refused, so a closed socket cannot be brought back this way.
    EXPECT_EQ(never_connected.state(false), network::BaseSocket::State::Closed);
    EXPECT_EQ(never_connected.handshake(), network::BaseSocket::OperationResult::Failed);
}

TEST(SslClientContext, OneContextVerifyingThePeer) {
    SSL_CTX* context = network::ssl_client_context();
    ASSERT_NE(context, nullptr);
    // Both calls must return the same pointer: settings and authorities added to the context then
    // apply to later users of it.
    EXPECT_EQ(context, network::ssl_client_context());
    // With SSL_VERIFY_PEER a client aborts the handshake when the server's chain does not verify.
    // The comparison is for equality, so an additional mode flag would fail it too.
    EXPECT_EQ(SSL_CTX_get_verify_mode(context), SSL_VERIFY_PEER);
    zelto_test::LogCapture log;
    // A file that cannot be read is reported by the return value and a log line.
    EXPECT_FALSE(network::trust_certificate_file("/nonexistent/ca.pem"));
    EXPECT_TRUE(log.contains("ssl error: "));
}

// Whether the context's trust store finds the certificate of the PEM file,
// as a verification would (its lookups included).
bool context_trusts(const std::string& pem_path) {
    // BIO_new_file returns null when the file cannot be opened. The null is caught before the PEM
    // read below, and unique_ptr does not call its deleter for it.
    const std::unique_ptr<BIO, decltype(&BIO_free)> file(BIO_new_file(pem_path.c_str(), "r"),
                                                         &BIO_free);
    const std::unique_ptr<X509, decltype(&X509_free)> wanted(
        file ? PEM_read_bio_X509(file.get(), nullptr, nullptr, nullptr) : nullptr, &X509_free);
    // This call may be the one that creates the context, so the caller has to set the environment
    // before calling this function.
    SSL_CTX* context = network::ssl_client_context();
    if (!wanted || context == nullptr) {
        return false;
    }
    const std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> search(
        X509_STORE_CTX_new(), &X509_STORE_CTX_free);
    // No leaf and no chain are passed because nothing is verified here; the search object is only
    // needed to query the store.
    if (!search ||
        X509_STORE_CTX_init(search.get(), SSL_CTX_get_cert_store(context), nullptr, nullptr) != 1) {
        return false;
    }
    // The lookup goes through the store's file and folder methods as well as the certificates
    // already in memory. The returned object carries its own reference, which the deleter
    // releases.
    const std::unique_ptr<X509_OBJECT, decltype(&X509_OBJECT_free)> found(
        X509_STORE_CTX_get_obj_by_subject(search.get(), X509_LU_X509,
                                          X509_get_subject_name(wanted.get())),
        &X509_OBJECT_free);
    // Two certificates can share a subject name, so a match by subject is confirmed by comparing
    // the certificates themselves.
    return found && X509_cmp(X509_OBJECT_get0_X509(found.get()), wanted.get()) == 0;
}

TEST(SslClientContextDeathTest, ReadsTheSystemStoreAtFirstUseNotAtLoad) {
    // The child process loads the engine with a system store that does not
    // exist, then points OpenSSL at the test CA before its first TLS use: the
    // store holds that CA only if it was read after loading.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // These are set in the parent so that the child inherits them at its start. The "threadsafe"
    // style runs the test binary anew, so the child really loads the engine under these values
    // instead of copying an already loaded one.
    const zelto_test::ScopedEnv no_file("SSL_CERT_FILE", "/nonexistent/cert.pem");
    const zelto_test::ScopedEnv no_dir("SSL_CERT_DIR", "/nonexistent");
    const zelto_test::ScopedEnv no_extra("ZELTO_EXTRA_CA_FILE", std::nullopt);
    const std::string ca_file = zelto_test::peers::TestCa::shared()->ca_file();
    // The child replaces the file variable, then asks for the context. It exits with 0 if the CA
    // is found and 1 if not, and std::exit keeps it from returning into the rest of the test.
    EXPECT_EXIT(
        {
            ::setenv("SSL_CERT_FILE", ca_file.c_str(), 1);
            std::exit(context_trusts(ca_file) ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// Handshakes to a peer with a good leaf and to one with a self-signed leaf,
// on a loop of their own: 0 when the first is accepted and the second refused.
int good_accepted_self_signed_refused() {
    zelto_test::TestLoop loop;
    utils::event_loop::AsyncContext root;
    int outcome = 0;
    for (const Leaf leaf : {Leaf::good, Leaf::self_signed}) {
        // A new factory for each leaf means an empty pool, so the self-signed peer cannot be
        // answered over a connection accepted earlier.
        network::SocketFactory factory;
        HttpPeer peer(HttpPeerOptions{.tls = true, .leaf = leaf});
        peer.set_default_reply(Reply::ok("ok"));
        network::http::SessionOptions options;
        options.host = "localhost";
        options.address = utils::network::IpAddress::ipv4({127, 0, 0, 1});
        options.factory = &factory;
        auto url = network::Url::parse(peer.localhost_url("/"));
        auto result = zelto_test::run_to_end(loop, network::http::perform(*url, options, &root));
        const bool accepted = result && result->has_value() && (*result)->status() == 200;
        // Each wrong outcome has its own bit: 2 when the good leaf was not accepted, 4 when the
        // self-signed one was. The caller uses bit 1 for its own check, so an exit code of 5 means
        // that check failed and the self-signed leaf got through.
        if (accepted != (leaf == Leaf::good)) {
            outcome |= leaf == Leaf::good ? 2 : 4;
        }
    }
    return outcome;
}

TEST(SslClientContextDeathTest, SystemAuthoritiesAreReadOnlyWhenAHandshakeNeedsThem) {
    // The test CA is the system store, as a bundle file or in a hashed
    // folder. Nothing is parsed when the context is made (the whole bundle
    // cost tens of milliseconds before the first request), yet the CA is
    // trusted and an unknown issuer still refused.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string ca_file = zelto_test::peers::TestCa::shared()->ca_file();
    const zelto_test::ScratchFolder folder;
    {
        const std::unique_ptr<BIO, decltype(&BIO_free)> file(BIO_new_file(ca_file.c_str(), "r"),
                                                             &BIO_free);
        const std::unique_ptr<X509, decltype(&X509_free)> ca(
            PEM_read_bio_X509(file.get(), nullptr, nullptr, nullptr), &X509_free);
        ASSERT_TRUE(ca);
        char name[16];
        // OpenSSL finds an authority in a folder by file name: the subject hash as eight hex
        // digits, then a number that starts at 0 for certificates with the same hash. A hash of
        // 0x1a2b gives "00001a2b.0". The name takes 11 bytes with its terminator, so 16 are
        // enough.
        std::snprintf(name, sizeof name, "%08lx.0", X509_subject_name_hash(ca.get()));
        std::filesystem::copy_file(ca_file, folder.path() / name);
    }
    struct Case {
        const char* name;
        std::string file;
        std::string dir;
    };
    // Each case points the other source at a path that does not exist, so the CA can only come
    // from the source being tested.
    const Case cases[] = {
        {"bundle file", ca_file, "/nonexistent"},
        {"hashed folder", "/nonexistent/cert.pem", folder.path().string()},
    };
    for (const Case& c : cases) {
        const zelto_test::ScopedEnv file("SSL_CERT_FILE", c.file);
        const zelto_test::ScopedEnv dir("SSL_CERT_DIR", c.dir);
        // An earlier test in this process may have set the extra CA. Left in place, it would make
        // the good leaf pass without the system store.
        const zelto_test::ScopedEnv no_extra("ZELTO_EXTRA_CA_FILE", std::nullopt);
        // The objects in the store are counted before the handshakes, since a lookup during
        // verification can add the CA to it. Only a count of 0 passes; a missing context gives -1
        // and fails too.
        EXPECT_EXIT(
            {
                SSL_CTX* context = network::ssl_client_context();
                const int held = context == nullptr ? -1
                                                    : sk_X509_OBJECT_num(X509_STORE_get0_objects(
                                                          SSL_CTX_get_cert_store(context)));
                std::exit((held == 0 ? 0 : 1) | good_accepted_self_signed_refused());
            },
            testing::ExitedWithCode(0), "")
            << c.name;
    }
}

}  // namespace

namespace {

TEST(TlsClientThreads, LoopsOnSeveralThreadsShareTheContextAndTheCreators) {
    ::setenv("ZELTO_EXTRA_CA_FILE", zelto_test::peers::TestCa::shared()->ca_file().c_str(), 1);
    zelto_test::peers::HttpPeer peer(zelto_test::peers::HttpPeerOptions{.tls = true});
    peer.set_default_reply(zelto_test::peers::Reply::ok("shared"));
    constexpr int threads = 4;
    // The workers share this counter and the peer by reference, so both must outlive the threads;
    // the joins below ensure that.
    std::atomic<int> succeeded{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i) {
        workers.emplace_back([&] {
            // Each thread has its loop and its default factory, hence its own pool.
            zelto_test::TestLoop loop;
            utils::event_loop::AsyncContext root;
            network::http::SessionOptions options;
            options.host = "localhost";
            options.address = utils::network::IpAddress::ipv4({127, 0, 0, 1});
            auto url = network::Url::parse(peer.localhost_url("/t"));
            // A URL that fails to parse skips the loop, and the missing successes then show up in
            // the final count.
            for (int request = 0; request < 3 && url; ++request) {
                auto result =
                    zelto_test::run_to_end(loop, network::http::perform(*url, options, &root));
                if (result && *result && (*result)->body() == "shared") {
                    ++succeeded;
                }
            }
            // The pooled connections are dropped on the thread that made them, while its loop and
            // root context still exist.
            network::thread_socket_factory()->pool().clear();
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    EXPECT_EQ(succeeded.load(), threads * 3);
    // Four connections for 4 * 3 = 12 requests show that each thread kept one connection for its
    // three requests. Without reuse the peer would count 12.
    EXPECT_EQ(peer.connections_accepted(), static_cast<std::size_t>(threads));
}

}  // namespace
