// Name resolution against the fake DNS server: answers by family, literals,
// silence, cancellation, the thread answers arrive on, and resolvers that
// cannot start or stop with lookups outstanding.
#include "engine/network/resolver/resolve_address.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <latch>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/network/resolver/hostname_resolver.h"
#include "engine/runtime/async/timed_wait.h"
#include "support/log_capture.h"
#include "support/peers/fake_dns_server.h"
#include "support/test_loop.h"

namespace {

using network::HostnameResolver;
using utils::async::Task;
using utils::event_loop::AsyncContext;
using utils::event_loop::AsyncScope;
using utils::event_loop::ResumeReason;
using utils::network::AddressFamily;
using utils::network::EventType;
using utils::network::IpAddress;
using utils::network::SocketOptions;

constexpr AddressFamily kAny = AddressFamily::Any;
constexpr AddressFamily kIpv4 = AddressFamily::IPv4;
constexpr AddressFamily kIpv6 = AddressFamily::IPv6;

// What a finished lookup leaves behind. `reason` stays empty while it is running, which is what
// the tests poll for.
struct Outcome {
    std::optional<ResumeReason> reason;
    pid_t thread = 0;
};

// The coroutine keeps references to its arguments, so callers declare them before the Task and
// they outlive it.
Task<void> resolve_into(SocketOptions& options, AsyncContext& context, HostnameResolver& resolver,
                        Outcome& out) {
    out.reason = co_await utils::network::resolve_address(options, context, resolver);
    // Read after the co_await, so it names the thread on which the coroutine was resumed.
    out.thread = ::gettid();
}

// Builds a request that counts its Resolving events. The counter must outlive the options; a null
// pointer is acceptable only where no such event is raised, because it is dereferenced on that
// event alone.
SocketOptions options_for(std::string host, AddressFamily family, int* resolving_events) {
    SocketOptions options;
    options.host = std::move(host);
    options.family = family;
    options.on_event = [resolving_events](EventType event) {
        if (event == EventType::Resolving) {
            ++*resolving_events;
        }
    };
    return options;
}

// Tag and text must be in the same line, so an unrelated resolver error does not match.
bool has_line_containing(const std::string& text) {
    for (const auto& line : zelto_test::LogCapture::lines()) {
        if (line.text.find("[hostname-resolver] [error]") != std::string::npos &&
            line.text.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

class ResolveAddressTest : public testing::Test {
protected:
    // "unknown.zelto.test" is not registered, so it has no address, whereas the silent name gets
    // no reply at all.
    ResolveAddressTest() {
        dns.add("both.zelto.test", "192.0.2.10");
        dns.add("both.zelto.test", "2001:db8::10");
        dns.add("v4.zelto.test", "192.0.2.4");
        dns.add("v6.zelto.test", "2001:db8::6");
        dns.set_silent("quiet.zelto.test");
    }

    // Runs the lookup to its end on the test loop.
    Outcome resolve(SocketOptions& options, HostnameResolver& with) {
        // Context and outcome are local, but the options belong to the caller, who reads the
        // resolved address from them afterwards.
        AsyncScope context;
        Outcome out;
        Task<void> task = resolve_into(options, context, with, out);
        EXPECT_TRUE(loop.run_until([&] { return out.reason.has_value(); }));
        return out;
    }

    zelto_test::TestLoop loop;
    zelto_test::peers::FakeDnsServer dns;
    zelto_test::LogCapture log;
    // Built after `dns`, whose address it needs, and destroyed before it. One try of 300 ms keeps
    // the silent name's test short.
    HostnameResolver resolver{{.servers = dns.server(), .timeout_ms = 300, .tries = 1}};
};

TEST_F(ResolveAddressTest, AnswersFollowTheFamilyAndArriveOnTheAskingLoop) {
    struct Case {
        const char* host;
        AddressFamily family;
        std::optional<std::string> expected;  // none: no address
    };
    // A family without a record yields no address, even if the name has one of the other family.
    // "BOTH" finds the record added in lower case, so the spelling's case does not matter.
    const std::vector<Case> cases = {
        {"v4.zelto.test", kIpv4, "192.0.2.4"},      {"v4.zelto.test", kAny, "192.0.2.4"},
        {"v4.zelto.test", kIpv6, std::nullopt},     {"v6.zelto.test", kIpv6, "2001:db8::6"},
        {"v6.zelto.test", kAny, "2001:db8::6"},     {"v6.zelto.test", kIpv4, std::nullopt},
        {"both.zelto.test", kIpv4, "192.0.2.10"},   {"BOTH.zelto.test", kIpv6, "2001:db8::10"},
        {"unknown.zelto.test", kAny, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.host) + " family " +
                     std::to_string(std::to_underlying(c.family)));
        int resolving = 0;
        SocketOptions options = options_for(c.host, c.family, &resolving);
        // A stale address must not survive a failure either: "v4.zelto.test" asked for IPv6 ends
        // with Error and no address, not with 203.0.113.1.
        options.address = IpAddress::parse("203.0.113.1");  // overwritten in every case
        const Outcome out = resolve(options, resolver);
        EXPECT_EQ(out.reason, c.expected ? ResumeReason::Ok : ResumeReason::Error);
        // Turned into optional text, so a missing address and a wrong one are caught by the same
        // comparison.
        EXPECT_EQ(options.address ? std::optional(options.address->to_string()) : std::nullopt,
                  c.expected);
        // The resolver is shared between loops, so the caller must be resumed on the loop that
        // asked.
        EXPECT_EQ(out.thread, loop.owner_thread());
        EXPECT_EQ(resolving, 1);
    }
    EXPECT_EQ(resolver.pending_count(), 0u);
}

TEST_F(ResolveAddressTest, EitherFamilyTakesTheFirstUsableAnswer) {
    int resolving = 0;
    SocketOptions options = options_for("both.zelto.test", kAny, &resolving);
    EXPECT_EQ(resolve(options, resolver).reason, ResumeReason::Ok);
    ASSERT_TRUE(options.address);
    // The IPv4 and IPv6 answers may come in either order, so both are accepted.
    EXPECT_TRUE(options.address->to_string() == "192.0.2.10" ||
                options.address->to_string() == "2001:db8::10")
        << options.address->to_string();
}

TEST_F(ResolveAddressTest, LiteralsNeverReachTheLibrary) {
    struct Case {
        const char* host;
        std::optional<IpAddress::Kind> kind;  // none: goes to the library and fails
    };
    // The IPv4-mapped literal stays an IPv6 address and is not reduced to 192.0.2.7. Brackets, as
    // used in URLs, are not part of a literal here, so that host is looked up as a name.
    const std::vector<Case> cases = {
        {"192.0.2.7", IpAddress::IPv4},
        {"2001:db8::7", IpAddress::IPv6},
        {"::ffff:192.0.2.7", IpAddress::IPv6},
        {"[2001:db8::7]", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        // The counter runs on over the cases, so each one compares with its value from just
        // before.
        const std::size_t lookups_before = resolver.lookups_started();
        int resolving = 0;
        SocketOptions options = options_for(c.host, kAny, &resolving);
        AsyncScope context;
        Outcome out;
        // Started without running the loop, so a result on return proves that the coroutine never
        // suspended.
        Task<void> task = resolve_into(options, context, resolver, out);
        if (c.kind) {
            // Done within the call: nothing was awaited.
            ASSERT_EQ(out.reason, ResumeReason::Ok);
            ASSERT_TRUE(options.address);
            EXPECT_EQ(options.address->kind, *c.kind);
            // No Resolving event is raised for a literal, because there is nothing to look up.
            EXPECT_EQ(resolving, 0);
            EXPECT_EQ(resolver.lookups_started(), lookups_before);
        } else {
            ASSERT_TRUE(loop.run_until([&] { return out.reason.has_value(); }));
            EXPECT_EQ(out.reason, ResumeReason::Error);
            EXPECT_EQ(resolving, 1);
            EXPECT_EQ(resolver.lookups_started(), lookups_before + 1);
        }
    }
}

TEST_F(ResolveAddressTest, ALiteralOfAnotherFamilyThanTheRequestsIsNoAddress) {
    struct Case {
        const char* host;
        AddressFamily family;
        bool usable;
    };
    // The mapped address counts as IPv6, so a request for IPv4 refuses it. Family 5 refuses an
    // IPv4 literal just as IPv6 does.
    const std::vector<Case> cases = {
        {"127.0.0.1", kAny, true},   {"127.0.0.1", kIpv4, true},
        {"127.0.0.1", kIpv6, false}, {"127.0.0.1", static_cast<AddressFamily>(5), false},
        {"::1", kAny, true},         {"::1", kIpv6, true},
        {"::1", kIpv4, false},       {"::ffff:192.0.2.7", kIpv4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.host << " family " << std::to_underlying(c.family));
        const std::size_t lookups_before = resolver.lookups_started();
        // The null counter is never dereferenced, since literals raise no Resolving event, not
        // even those of the wrong family.
        SocketOptions options = options_for(c.host, c.family, nullptr);
        AsyncScope context;
        Outcome out;
        Task<void> task = resolve_into(options, context, resolver, out);
        // A mismatch fails within the call as well, without the loop having run.
        ASSERT_EQ(out.reason, c.usable ? ResumeReason::Ok : ResumeReason::Error);
        EXPECT_EQ(options.address.has_value(), c.usable);
        // A literal of the wrong family is not passed on as a name; the library is left out in
        // both outcomes.
        EXPECT_EQ(resolver.lookups_started(), lookups_before);
    }
}

// The loopback's names are answered without the library (whose lookup of
// them for IPv6 leaks, which the sanitizer reports at exit), on the asking
// loop like any answer; a name that merely ends in "localhost" is looked up.
TEST_F(ResolveAddressTest, LocalhostNamesGetTheLoopbackWithoutTheLibrary) {
    // Ends in the letters "localhost" but has no dot before them, so it is an ordinary name and
    // needs a record.
    dns.add("api.notlocalhost", "192.0.2.9");
    struct Case {
        const char* host;
        AddressFamily family;
        const char* expected;
        bool looked_up;
    };
    // Either family gets the IPv4 loopback, while family 5 gets ::1 like IPv6. Capitals, a
    // trailing dot and a label in front still count as the local name.
    const std::vector<Case> cases = {
        {"localhost", kIpv6, "::1", false},
        {"localhost", kIpv4, "127.0.0.1", false},
        {"localhost", kAny, "127.0.0.1", false},
        {"LocalHost.", static_cast<AddressFamily>(5), "::1", false},
        {"api.localhost", kIpv6, "::1", false},
        {"api.notlocalhost", kAny, "192.0.2.9", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.host << " family " << std::to_underlying(c.family));
        const std::size_t lookups_before = resolver.lookups_started();
        int resolving = 0;
        SocketOptions options = options_for(c.host, c.family, &resolving);
        const Outcome out = resolve(options, resolver);
        EXPECT_EQ(out.reason, ResumeReason::Ok);
        ASSERT_TRUE(options.address);
        EXPECT_EQ(options.address->to_string(), c.expected);
        EXPECT_EQ(out.thread, loop.owner_thread());
        // Unlike literals, these names raise the Resolving event, so the caller sees the same
        // course as with a real lookup.
        EXPECT_EQ(resolving, 1);
        // Only the last case may raise the counter, by one.
        EXPECT_EQ(resolver.lookups_started(), lookups_before + (c.looked_up ? 1 : 0));
    }
    EXPECT_EQ(resolver.pending_count(), 0u);
}

TEST_F(ResolveAddressTest, SilentServerTimesOutInTheLibraryWithAnErrorLine) {
    int resolving = 0;
    SocketOptions options = options_for("quiet.zelto.test", kIpv4, &resolving);
    EXPECT_EQ(resolve(options, resolver).reason, ResumeReason::Error);
    EXPECT_FALSE(options.address);
    // The question did reach the server, so the failure comes from its silence and not from a
    // lookup that was never sent.
    EXPECT_GE(dns.question_count(), 1u);
    EXPECT_TRUE(has_line_containing("Timeout while contacting DNS servers"));
}

TEST_F(ResolveAddressTest, CallersTimeLimitEndsTheWaitAndDropsTheLateAnswer) {
    // The library would wait far longer than the caller.
    HostnameResolver patient({.servers = dns.server(), .timeout_ms = 60000, .tries = 1});
    int resolving = 0;
    SocketOptions options = options_for("quiet.zelto.test", kIpv4, &resolving);
    AsyncScope context;
    std::optional<ResumeReason> reason;
    auto timed = [&]() -> Task<void> {
        // The limit of 100 ms is far below the resolver's 60000 ms, so the outer wait must end
        // first, with the reason given here instead of the library's error.
        reason = co_await utils::event_loop::wait_owned_with_timeout(
            std::chrono::milliseconds(100),
            utils::network::resolve_address(options, context, patient), &context,
            ResumeReason::Timeout);
    };
    Task<void> task = timed();
    ASSERT_TRUE(loop.run_until([&] { return reason.has_value(); }));
    EXPECT_EQ(reason, ResumeReason::Timeout);
    EXPECT_EQ(patient.pending_count(), 1u) << "the lookup runs on, detached";
}

TEST_F(ResolveAddressTest, CancelEndsAtOnceAndTheAnswerNeverTouchesTheOptions) {
    int resolving = 0;
    SocketOptions options = options_for("v4.zelto.test", kIpv4, &resolving);
    AsyncScope context;
    Outcome out;
    Task<void> task = resolve_into(options, context, resolver, out);
    // Makes sure the lookup is suspended, so that the cancel below interrupts a real wait.
    ASSERT_FALSE(out.reason);
    context.cancel(ResumeReason::Interrupted);
    // Checked without running the loop: cancel() resumes the waiting coroutine before it returns.
    EXPECT_EQ(out.reason, ResumeReason::Interrupted);

    // The answer still comes back and is dropped: the pending list empties
    // while the options stay without an address.
    ASSERT_TRUE(loop.run_until([&] { return resolver.pending_count() == 0; }));
    EXPECT_FALSE(options.address);
}

TEST_F(ResolveAddressTest, AnInterruptedContextEndsWithoutSuspending) {
    int resolving = 0;
    SocketOptions options = options_for("v4.zelto.test", kIpv4, &resolving);
    AsyncScope context;
    // The context is cancelled before the lookup starts. The reason given here comes back
    // unchanged, so the caller can tell a time-out from an interruption.
    context.cancel(ResumeReason::Timeout);
    Outcome out;
    Task<void> task = resolve_into(options, context, resolver, out);
    // Read straight after the start, with no loop run in between.
    EXPECT_EQ(out.reason, ResumeReason::Timeout);
    EXPECT_FALSE(options.address);
}

TEST_F(ResolveAddressTest, LookupsFromTwoLoopThreadsCompleteOnTheirOwnThreads) {
    struct Seen {
        pid_t loop_thread = 0;
        Outcome out;
        std::optional<IpAddress> address;
    };
    // Sized before the threads start, so its elements never move. Each thread writes only its own
    // element, and they are read after the join, so no lock is needed.
    std::vector<Seen> seen(2);
    const char* hosts[] = {"v4.zelto.test", "v6.zelto.test"};
    // Both loops exist before either asks, so the lookups overlap.
    std::latch both_loops(2);
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i) {
        // `i` is captured by value, because the loop variable changes while the thread runs.
        threads.emplace_back([&, i] {
            // Created inside the thread, which makes that thread the loop's owner.
            zelto_test::TestLoop own;
            both_loops.arrive_and_wait();
            seen[i].loop_thread = own.owner_thread();
            int resolving = 0;
            SocketOptions options = options_for(hosts[i], kAny, &resolving);
            AsyncScope context;
            Task<void> task = resolve_into(options, context, resolver, seen[i].out);
            own.run_until([&] { return seen[i].out.reason.has_value(); });
            // Copied out, because the options end with this thread's function.
            seen[i].address = options.address;
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (const Seen& s : seen) {
        EXPECT_EQ(s.out.reason, ResumeReason::Ok);
        EXPECT_TRUE(s.address);
        // Each answer must come back to the thread that asked, although both lookups went through
        // one resolver.
        EXPECT_EQ(s.out.thread, s.loop_thread);
    }
    // Both threads were alive together at the latch, so the system cannot have given them the same
    // id.
    EXPECT_NE(seen[0].loop_thread, seen[1].loop_thread);
}

TEST_F(ResolveAddressTest, AResolverThatCannotStartFailsEachLookupInsteadOfAborting) {
    // The server list cannot be parsed. The constructor keeps the error for start_error() and logs
    // it, so the object can still be used.
    HostnameResolver broken({.servers = "not a server list"});
    // Stops here if there is no error, because the next line dereferences it.
    ASSERT_TRUE(broken.start_error());
    EXPECT_NE(broken.start_error()->find("ares_set_servers_ports_csv"), std::string::npos);
    EXPECT_TRUE(has_line_containing("ares_set_servers_ports_csv"));

    int resolving = 0;
    SocketOptions options = options_for("v4.zelto.test", kIpv4, &resolving);
    EXPECT_EQ(resolve(options, broken).reason, ResumeReason::Error);
    EXPECT_FALSE(options.address);
    // The refused lookup leaves nothing behind in the pending list.
    EXPECT_EQ(broken.pending_count(), 0u);
}

TEST_F(ResolveAddressTest, DestroyingAResolverFailsItsOutstandingLookups) {
    // Held by pointer, so the resolver can be destroyed while the coroutine is still waiting on
    // it.
    auto patient = std::make_unique<HostnameResolver>(
        HostnameResolver::Options{.servers = dns.server(), .timeout_ms = 60000, .tries = 1});
    int resolving = 0;
    SocketOptions options = options_for("quiet.zelto.test", kIpv4, &resolving);
    AsyncScope context;
    Outcome out;
    Task<void> task = resolve_into(options, context, *patient, out);
    // Without this wait the resolver might be destroyed before the question went out, and the test
    // would not cover a lookup in progress.
    ASSERT_TRUE(dns.wait_for_questions(1));

    patient.reset();  // would otherwise wait out the server's minute
    // The waiting coroutine must be resumed with an error; if destruction merely dropped the
    // lookup, it would wait for ever.
    ASSERT_TRUE(loop.run_until([&] { return out.reason.has_value(); }));
    EXPECT_EQ(out.reason, ResumeReason::Error);
}

TEST_F(ResolveAddressTest, TheProcessResolverUsesTheConfiguredServers) {
    // The only use of the process-wide resolver in this program: it reads the
    // setting when it starts.
    ::setenv("ZELTO_DNS_SERVERS", dns.server().c_str(), 1);
    int resolving = 0;
    SocketOptions options = options_for("v4.zelto.test", kIpv4, &resolving);
    AsyncScope context;
    std::optional<ResumeReason> reason;
    auto run = [&]() -> Task<void> {
        // Leaving out the resolver selects the process-wide one. It would outlive this fixture's
        // name server, so another test using it would ask a server that is gone.
        reason = co_await utils::network::resolve_address(options, context);
    };
    Task<void> task = run();
    ASSERT_TRUE(loop.run_until([&] { return reason.has_value(); }));
    ::unsetenv("ZELTO_DNS_SERVERS");
    EXPECT_EQ(reason, ResumeReason::Ok);
    ASSERT_TRUE(options.address);
    EXPECT_EQ(options.address->to_string(), "192.0.2.4");
}

}  // namespace
