// The shell's plumbing without chromium: the loop, the DevTools framing,
// JPEG frames, the trusted authorities and the browser process.
#include <cert.h>
#include <certdb.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <nss.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <secitem.h>
#include <signal.h>
#include <sys/wait.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "chromium_process.h"
#include "clashing_certificate.h"
#include "devtools_connection.h"
#include "jpeg_frame_decoder.h"
#include "poll_loop.h"
#include "shell_log.h"
#include "support/peers/test_ca.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"
#include "trusted_authorities.h"

namespace {

namespace hs = headless_shell;
using hs::Json;
using namespace std::string_literals;

TEST(PollLoop, TimersRunInDueOrderAndCancelledOnesNever) {
    hs::PollLoop loop;
    std::vector<int> order;
    // Each added after those due before it, so that the order holds however
    // slowly the timers are added.
    hs::PollLoop::TimerId cancelled = 0;
    loop.add_timer(std::chrono::milliseconds(0), [&] { order.push_back(1); });
    loop.add_timer(std::chrono::milliseconds(0), [&] {
        order.push_back(2);
        loop.cancel_timer(cancelled);
    });
    cancelled = loop.add_timer(std::chrono::milliseconds(5), [&] { order.push_back(0); });
    loop.add_timer(std::chrono::milliseconds(20), [&] { order.push_back(3); });
    loop.add_timer(std::chrono::milliseconds(30), [&] { loop.quit(); });
    loop.run();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(NulFramer, CutsMessagesAtNulBytesAcrossFeeds) {
    hs::NulFramer framer;
    framer.feed(std::string("{\"a\":1}\0{\"b\"", 12));
    EXPECT_EQ(framer.next(), "{\"a\":1}");
    EXPECT_EQ(framer.next(), std::nullopt);
    framer.feed(std::string(":2}\0", 4));
    EXPECT_EQ(framer.next(), "{\"b\":2}");
    EXPECT_EQ(framer.next(), std::nullopt);
    framer.feed(std::string("\0", 1));
    EXPECT_EQ(framer.next(), "") << "an empty message is still one";
}

// Many messages buffered at once (a long read of small events), fed in chunks
// that cut messages anywhere, some taken between feeds and some left for
// later: every message comes out whole, once and in order.
TEST(NulFramer, ManyBufferedMessagesComeOutWholeAndInOrder) {
    std::string stream;
    std::vector<std::string> sent;
    for (int i = 0; i < 20000; ++i) {
        sent.push_back("{\"id\":" + std::to_string(i) + ",\"pad\":\"" +
                       std::string(static_cast<std::size_t>(i % 37), 'x') + "\"}");
        stream += sent.back();
        stream += '\0';
    }
    hs::NulFramer framer;
    std::vector<std::string> received;
    std::size_t at = 0;
    for (std::size_t chunk = 1; at < stream.size(); chunk = chunk * 7 % 65521 + 1) {
        const std::size_t length = std::min(chunk, stream.size() - at);
        framer.feed(std::string_view(stream).substr(at, length));
        at += length;
        // Takes at most a few, so that messages stay buffered across feeds.
        for (int taken = 0; taken < 3; ++taken) {
            auto message = framer.next();
            if (!message) {
                break;
            }
            received.push_back(std::move(*message));
        }
    }
    while (auto message = framer.next()) {
        received.push_back(std::move(*message));
    }
    EXPECT_EQ(received, sent);
}

TEST(DevtoolsConnection, FramesMessagesAndMatchesAnswersToCommands) {
    // Chromium's side of the pipe, played by the test.
    int commands[2];
    int answers[2];
    ASSERT_EQ(::pipe2(commands, O_CLOEXEC | O_NONBLOCK), 0);
    ASSERT_EQ(::pipe2(answers, O_CLOEXEC | O_NONBLOCK), 0);
    hs::PollLoop loop;
    hs::ShellLog log;
    std::vector<std::string> logged;
    log.forward_to([&](const std::string& line) { logged.push_back(line); });
    std::vector<std::string> seen;
    bool closed = false;
    hs::DevtoolsConnection devtools(
        loop, log, commands[1], answers[0],
        [&](std::string_view method, const Json& params, std::string_view session) {
            seen.push_back("event " + std::string(method) + " " + params.dump() + " " +
                           std::string(session));
        },
        [&] {
            closed = true;
            loop.quit();
        });
    devtools.call("Page.navigate", Json{{"url", "https://page.test/"}}, "S1",
                  [&](const Json& result, const std::string* error) {
                      seen.push_back("answer 1 " + result.dump() + (error ? *error : ""));
                  });
    devtools.call("Bad.method", Json::object(), {},
                  [&](const Json& result, const std::string* error) {
                      seen.push_back("answer 2 " + result.dump() + " " + (error ? *error : "-"));
                  });

    char buffer[4096];
    const ssize_t n = ::read(commands[0], buffer, sizeof buffer);
    ASSERT_GT(n, 0);
    const std::string sent(buffer, static_cast<std::size_t>(n));
    EXPECT_EQ(sent,
              "{\"id\":1,\"method\":\"Page.navigate\",\"params\":{\"url\":"
              "\"https://page.test/\"},\"sessionId\":\"S1\"}\0"
              "{\"id\":2,\"method\":\"Bad.method\",\"params\":{}}\0"s);

    // Answers out of order, an event between, a message that does not parse
    // and one that is no object (dropped, each with a log line), one message
    // cut in two writes.
    const std::string reply =
        "{\"id\":2,\"error\":{\"code\":-32601,\"message\":\"not found\"}}\0"
        "{\"method\":\"Page.loadEventFired\",\"params\":{\"timestamp\":1.5},"
        "\"sessionId\":\"S1\"}\0{\"method\":\"Page.cut\0[1,2]\0"
        "{\"id\":1,\"result\":{\"frameId\""s;
    ASSERT_EQ(::write(answers[1], reply.data(), reply.size()), static_cast<ssize_t>(reply.size()));
    loop.add_timer(std::chrono::milliseconds(10), [&] {
        const std::string rest = ":\"F\"}}\0"s;
        ASSERT_EQ(::write(answers[1], rest.data(), rest.size()), 7);
        ::close(answers[1]);  // chromium went away
    });
    loop.run();
    EXPECT_TRUE(closed);
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "answer 2 null not found",
                        "event Page.loadEventFired {\"timestamp\":1.5} S1",
                        "answer 1 {\"frameId\":\"F\"}",
                    }));
    EXPECT_EQ(logged, (std::vector<std::string>{
                          "DevTools message dropped, not a JSON object (19 bytes): "
                          "{\"method\":\"Page.cut",
                          "DevTools message dropped, not a JSON object (5 bytes): [1,2]",
                      }));
    for (int fd : {commands[0], commands[1], answers[0]}) {
        ::close(fd);
    }
}

// A BGRA picture of two halves: left red, right blue, as a JPEG.
std::vector<unsigned char> two_color_jpeg(int width, int height) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            const bool left = x < width / 2;
            p[0] = left ? 0 : 255;  // B
            p[1] = 0;               // G
            p[2] = left ? 255 : 0;  // R
            p[3] = 255;
        }
    }
    tjhandle handle = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    tjCompress2(handle, pixels.data(), width, width * 4, height, TJPF_BGRA, &jpeg, &size,
                TJSAMP_444, 95, 0);
    std::vector<unsigned char> out(jpeg, jpeg + size);
    tjFree(jpeg);
    tjDestroy(handle);
    return out;
}

// Whether the pixel at (x, y) of a BGRA picture of `width` is near b, g, r.
bool near(const std::vector<unsigned char>& picture, int width, int x, int y, int b, int g, int r) {
    const unsigned char* p = &picture[(static_cast<std::size_t>(y) * width + x) * 4];
    return std::abs(p[0] - b) < 24 && std::abs(p[1] - g) < 24 && std::abs(p[2] - r) < 24 &&
           p[3] == 255;
}

TEST(JpegFrameDecoder, DecodesToBgraOfTheWindowSize) {
    hs::JpegFrameDecoder decoder;
    struct Case {
        int jpeg_width, jpeg_height;  // what chromium sent
        int width, height;            // the window
    };
    const Case cases[] = {{64, 32, 64, 32}, {48, 20, 64, 32}, {96, 40, 64, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.jpeg_width) + "x" + std::to_string(c.jpeg_height));
        const auto jpeg = two_color_jpeg(c.jpeg_width, c.jpeg_height);
        std::vector<unsigned char> out(static_cast<std::size_t>(c.width) * c.height * 4, 0);
        ASSERT_TRUE(decoder.decode(jpeg, c.width, c.height, out.data()));
        EXPECT_TRUE(near(out, c.width, 2, 2, 0, 0, 255));  // red, top left
        const int right = std::min(c.width, c.jpeg_width) - 3;
        EXPECT_TRUE(near(out, c.width, right, 2, 255, 0, 0));  // blue half
        if (c.jpeg_width < c.width) {
            EXPECT_TRUE(near(out, c.width, c.width - 1, 0, 255, 255, 255));  // padded white
        }
        if (c.jpeg_height < c.height) {
            EXPECT_TRUE(near(out, c.width, 0, c.height - 1, 255, 255, 255));
        }
    }
    std::vector<unsigned char> out(64 * 32 * 4);
    const std::vector<unsigned char> junk = {0xff, 0xd8, 0x00, 0x01, 0x02};
    EXPECT_FALSE(decoder.decode(junk, 64, 32, out.data()));
}

// The DER form of a PEM certificate, by OpenSSL's own reading.
std::string der_of(const std::string& pem) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(
        BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(
        PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr), X509_free);
    unsigned char* der = nullptr;
    const int size = i2d_X509(cert.get(), &der);
    std::string out(reinterpret_cast<const char*>(der), static_cast<std::size_t>(size));
    OPENSSL_free(der);
    return out;
}

TEST(TrustedAuthorities, ReadsEveryCertificateOfTheFileInOrder) {
    const auto ca = zelto_test::peers::TestCa::shared();
    const std::string ca_pem = ca->ca_certificate_pem();
    const std::string leaf_pem = ca->leaf(zelto_test::peers::Leaf::good).certificate_pem;

    const auto one = hs::read_pem_certificates(ca->ca_file());
    ASSERT_TRUE(one) << one.error();
    EXPECT_EQ(*one, std::vector<std::string>{der_of(ca_pem)});
    const auto both = hs::pem_certificates(ca_pem + "between them\n" + leaf_pem);
    ASSERT_TRUE(both) << both.error();
    EXPECT_EQ(*both, (std::vector<std::string>{der_of(ca_pem), der_of(leaf_pem)}));

    EXPECT_FALSE(hs::pem_certificates("no certificate here"));
    const auto missing = hs::read_pem_certificates("/nonexistent/ca.pem");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("/nonexistent/ca.pem"), std::string::npos);
}

// How the database in `folder` holds a certificate, by NSS's own reading (as
// chromium reads it).
enum class Held {
    absent,
    server_authority,  // trusted to issue server certificates and for nothing else
    otherwise,
};

std::vector<Held> held_in(const std::filesystem::path& folder,
                          std::span<const std::string> certificates) {
    const std::string configuration = "sql:" + folder.string();
    NSSInitContext* context = NSS_InitContext(configuration.c_str(), "", "", SECMOD_DB, nullptr,
                                              NSS_INIT_READONLY | NSS_INIT_NOROOTINIT);
    if (context == nullptr) {
        ADD_FAILURE() << "NSS cannot open " << configuration;
        return {};
    }
    std::vector<Held> held;
    for (const std::string& der : certificates) {
        std::string copy = der;
        SECItem item{siDERCertBuffer, reinterpret_cast<unsigned char*>(copy.data()),
                     static_cast<unsigned int>(copy.size())};
        CERTCertificate* cert = CERT_FindCertByDERCert(CERT_GetDefaultCertDB(), &item);
        // A lookup may answer with another certificate of the same issuer and serial.
        if (cert == nullptr || SECITEM_CompareItem(&cert->derCert, &item) != SECEqual) {
            held.push_back(Held::absent);
        } else {
            CERTCertTrust trust{};
            const bool server_only = CERT_GetCertTrust(cert, &trust) == SECSuccess &&
                                     (trust.sslFlags & CERTDB_TRUSTED_CA) != 0 &&
                                     (trust.emailFlags & CERTDB_TRUSTED_CA) == 0 &&
                                     (trust.objectSigningFlags & CERTDB_TRUSTED_CA) == 0;
            held.push_back(server_only ? Held::server_authority : Held::otherwise);
        }
        if (cert != nullptr) {
            CERT_DestroyCertificate(cert);
        }
    }
    EXPECT_EQ(NSS_ShutdownContext(context), SECSuccess);
    return held;
}

// What chromium reads back: NSS's own view of the database, every authority
// of the file trusted to issue server certificates and for nothing else.
TEST(TrustedAuthorities, TheDatabaseTrustsEachAuthorityForServersOnly) {
    // The test CA and a self-signed server certificate: a file may name
    // either.
    const auto ca = zelto_test::peers::TestCa::shared();
    const std::vector<std::string> authorities = {
        der_of(ca->ca_certificate_pem()),
        der_of(ca->leaf(zelto_test::peers::Leaf::self_signed).certificate_pem)};
    const zelto_test::ScratchFolder folder;
    const auto written = hs::write_trust_database(folder.path(), authorities);
    ASSERT_TRUE(written) << written.error();
    EXPECT_TRUE(written->empty());
    EXPECT_EQ(held_in(folder.path(), authorities),
              (std::vector<Held>{Held::server_authority, Held::server_authority}));
}

// A certificate NSS refuses (one with the issuer and serial of an earlier
// one) costs only itself: it is named in the answer, and the certificates
// around it are trusted. The same certificate twice is no refusal.
TEST(TrustedAuthorities, ARefusedCertificateIsLeftOutAndNamedAndTheOthersAreTrusted) {
    const auto shared = zelto_test::peers::TestCa::shared();
    const zelto_test::peers::TestCa other;
    const std::string first = der_of(shared->ca_certificate_pem());
    const std::string clash =
        der_of(headless_test::clashing_certificate(shared->ca_certificate_pem()));
    const std::string second = der_of(other.ca_certificate_pem());
    struct Case {
        const char* name;
        std::vector<std::string> certificates;
        std::vector<std::size_t> refused;  // numbers, from 1
        std::vector<Held> held;
    };
    const Case cases[] = {
        {"a clash between two good ones",
         {first, clash, second},
         {2},
         {Held::server_authority, Held::absent, Held::server_authority}},
        {"the clash first: the later one is refused",
         {clash, first},
         {2},
         {Held::server_authority, Held::absent}},
        {"the same certificate twice",
         {first, second, first},
         {},
         {Held::server_authority, Held::server_authority, Held::server_authority}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const zelto_test::ScratchFolder folder;
        const auto written = hs::write_trust_database(folder.path(), c.certificates);
        ASSERT_TRUE(written) << written.error();
        std::vector<std::size_t> numbers;
        for (const hs::RefusedAuthority& refused : *written) {
            numbers.push_back(refused.number);
            EXPECT_EQ(refused.error, "SEC_ERROR_REUSED_ISSUER_AND_SERIAL");
            // The clash and the shared CA have one name: the shared CA's.
            const std::string text = hs::describe(refused);
            EXPECT_TRUE(text.starts_with("certificate 2 (CN=Zelto Test CA ")) << text;
            EXPECT_NE(text.find(",O=Zelto test peers, serial "), std::string::npos) << text;
            EXPECT_TRUE(text.ends_with(") left out: SEC_ERROR_REUSED_ISSUER_AND_SERIAL")) << text;
        }
        EXPECT_EQ(numbers, c.refused);
        EXPECT_EQ(held_in(folder.path(), c.certificates), c.held);
    }
}

// What a stand-in for chromium wrote on its descriptor 4, up to `lines` lines
// or ten seconds.
std::string read_lines(const hs::ChromiumProcess& process, std::size_t lines) {
    std::string answer;
    char buffer[512];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (static_cast<std::size_t>(std::count(answer.begin(), answer.end(), '\n')) < lines &&
           std::chrono::steady_clock::now() < deadline) {
        const ssize_t n = ::read(process.from_browser(), buffer, sizeof buffer);
        if (n > 0) {
            answer.append(buffer, static_cast<std::size_t>(n));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    return answer;
}

TEST(ChromiumProcess, PipeOnThreeAndFourProfileOfItsOwnAndNothingLeftAfterStop) {
    // A stand-in for chromium: answers on 4 with its profile folder and what
    // it read on 3, and leaves a process of its group behind.
    const std::string script =
        "sleep 30 & "
        "echo \"$!\" >&4; "
        "echo \"${0#--user-data-dir=}|$1\" >&4; "
        "read line <&3; echo \"got $line\" >&4; "
        "exec sleep 30";
    auto started = hs::ChromiumProcess::start("/bin/sh", {"-c", script}, "about:blank");
    ASSERT_TRUE(started) << started.error();
    hs::ChromiumProcess& process = **started;
    const std::filesystem::path profile = process.profile();
    EXPECT_TRUE(std::filesystem::is_directory(profile));

    ASSERT_EQ(::write(process.to_browser(), "hello\n", 6), 6);
    const std::string answer = read_lines(process, 3);
    const std::size_t first = answer.find('\n');
    ASSERT_NE(first, std::string::npos) << answer;
    const pid_t straggler = std::stoi(answer.substr(0, first));
    EXPECT_EQ(answer.substr(first + 1), profile.string() + "|about:blank\ngot hello\n");
    EXPECT_EQ(::kill(straggler, 0), 0);

    process.stop(std::chrono::milliseconds(50));
    EXPECT_FALSE(std::filesystem::exists(profile));
    // The group's last process is gone (or a zombie for init to reap).
    const auto gone_by = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string state;
    while (std::chrono::steady_clock::now() < gone_by) {
        std::ifstream stat("/proc/" + std::to_string(straggler) + "/stat");
        std::string line;
        if (!std::getline(stat, line)) {
            state.clear();
            break;
        }
        state = line.substr(line.rfind(')') + 2, 1);
        if (state == "Z") {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(state.empty() || state == "Z") << "state " << state;
}

// Chromium finds the trust database in its home: given authorities, its home
// is a folder of the profile (removed with it); without, it keeps ours.
TEST(ChromiumProcess, AuthoritiesGiveChromiumAHomeInItsProfileWithTheirDatabase) {
    const std::string script =
        "echo \"$HOME|$(test -s \"$HOME/.pki/nssdb/cert9.db\" && echo database)\" >&4; "
        "exec sleep 30";
    const std::vector<std::string> authorities = {
        der_of(zelto_test::peers::TestCa::shared()->ca_certificate_pem())};
    const std::string own_home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    struct Case {
        const char* name;
        std::span<const std::string> authorities;
        bool own_home;
    };
    for (const Case& c : {Case{"none", {}, true}, Case{"one", authorities, false}}) {
        SCOPED_TRACE(c.name);
        auto started = hs::ChromiumProcess::start("/bin/sh", {"-c", script}, {}, c.authorities);
        ASSERT_TRUE(started) << started.error();
        hs::ChromiumProcess& process = **started;
        const std::filesystem::path profile = process.profile();
        const std::string seen = read_lines(process, 1);
        if (c.own_home) {
            // Whatever the user's own home holds (a chromium run before may have
            // left a database there) is not ours to check.
            EXPECT_EQ(seen.substr(0, seen.find('|') + 1), own_home + "|");
        } else {
            EXPECT_EQ(seen, (profile / "home").string() + "|database\n");
        }
        process.stop(std::chrono::milliseconds(0));
        EXPECT_FALSE(std::filesystem::exists(profile));
    }
}

TEST(ChromiumProcess, AMissingProgramIsAnErrorAndLeavesNoProfile) {
    // A folder of its own for the profile: the shared one changes under
    // programs running beside this one.
    const zelto_test::ScratchFolder folder;
    const zelto_test::ScopedEnv tmpdir("TMPDIR", folder.path().string());
    auto started = hs::ChromiumProcess::start("/nonexistent/chromium", {}, {});
    ASSERT_FALSE(started);
    EXPECT_NE(started.error().find("/nonexistent/chromium"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

}  // namespace
