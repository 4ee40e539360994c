/*
 * Runs an EngineProcess against the local web-service peer and a scripted machine, and judges it
 * by its state, the requests the peer received, the events and the log. A test first scripts the
 * peer's delays or error replies, then calls build() and drives start() on the test loop; the
 * engine's sends wait for that loop to turn. The peer keeps its request list for the whole test,
 * so checks for a repeated request compare with a count taken earlier. Teardown stops the process
 * and lets it finish before destroying it.
 */
#include "engine/core/engine_process/engine_process.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine_process/engine_fixture.h"
#include "engine/runtime/events/event_rows.h"
#include "engine/web_service/database/database.h"
#include "support/event_recorder.h"
#include "support/log_capture.h"

namespace {

using core::EngineProcess;
using engine_test::run_task;
using State = EngineProcess::State;
using namespace std::chrono_literals;

// A TCP connect to 127.0.0.1:`port` succeeds.
bool accepts_on_loopback(std::uint16_t port) {
    // A failed socket() gives -1, on which connect() fails as well, so the answer is then false.
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool accepted =
        ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return accepted;
}

// The IPv4 provider's name as each NetworkUpdated finds it (empty without a
// block).
class ProvidersAtUpdate final : public event::EventDelegateBase {
public:
    // Keeps a reference to the engine data, not a copy, so each event reads what the engine holds
    // at that moment; the data must outlive this object.
    ProvidersAtUpdate(event::EventManager& events, const core::EngineData& data) : data_(data) {
        events.subscribe(this);
    }

    void onEvent(const event::Event& event) override {
        if (static_cast<int>(event.properties.definition->id) == zelto::ZeltoEventNetworkUpdated) {
            // Copies the name at once, since a later update may replace the block. The empty entry
            // keeps one name per update even without IPv4.
            names.push_back(data_.network.ipV4 ? data_.network.ipV4->ispName : std::string());
        }
    }

    std::vector<std::string> names;

private:
    const core::EngineData& data_;
};

class EngineProcessTest : public testing::Test {
protected:
    EngineProcessTest() {
        // Failure throws because googletest's fatal assertions cannot be used in a constructor; no
        // test body then runs with a null database.
        auto opened = database::initDatabase(folder.path() / "engine.db");
        if (!opened) {
            throw std::runtime_error(opened.error().message);
        }
        database = std::make_unique<database::Database>(std::move(*opened));
    }

    ~EngineProcessTest() override {
        if (process) {
            process->cancel_for_stop();
            // wait_finished() yields no value and Outcome needs one to hold, so ended() turns it
            // into a bool. run_task() gives up after its 30 s default, so a stop that hangs does
            // not block the run forever.
            run_task(loop, engine_test::ended(process->wait_finished()));
            process.reset();
        }
    }

    // The new process is constructed before the assignment destroys an old one, so a test that
    // builds twice must finish and reset the first itself.
    EngineProcess& build(core::EngineProcessOptions options = engine_test::wired_options()) {
        process = std::make_unique<EngineProcess>(data, events, *database, "3.1.0", "3.1",
                                                  std::move(options));
        return *process;
    }

    // The services the peer was asked for, in order, without the status page.
    std::vector<std::string> services() const {
        std::vector<std::string> names;
        for (const auto& request : peer.requests()) {
            if (request.service != "check.json") {
                names.push_back(request.service);
            }
        }
        return names;
    }

    // The peer answers on its own threads, the engine sends from the loop:
    // keep the loop turning while waiting.
    bool wait_requests(const char* service, std::size_t count) {
        // Counts from the start of the test, not from this call: to see a repeat, take the current
        // count first and wait for one more.
        return loop.run_until([&] { return peer.requests_of(service).size() >= count; }, 20s);
    }

    // An absent name gives names.size(), which is past every real position. For authentication,
    // netInfo, hello the results are 1 for netInfo and 2 for hello; without netInfo, a check that
    // it precedes hello fails.
    static long position(const std::vector<std::string>& names, const std::string& name) {
        return std::ranges::find(names, name) - names.begin();
    }

    zelto_test::TestLoop loop;
    zelto_test::LogCapture log;
    zelto_test::peers::WebServicePeer peer;
    // Stands after the peer it points at and before process, so the settings are in place whenever
    // build() runs.
    engine_test::PeerDeployment deployment{peer};
    engine_test::ScratchFolder folder;
    std::unique_ptr<database::Database> database;
    core::EngineData data;
    event::EventManager events;
    zelto_test::EventRecorder recorder{events};
    // Last: goes first, while the loop, the peer and the database stand.
    std::unique_ptr<EngineProcess> process;
};

// Gives the fields values unlike their defaults before build(), so that a field left alone by the
// constructor shows up. Only the two user fields may keep theirs.
TEST_F(EngineProcessTest, BuildingResetsTheEngineDataButTheUser) {
    data.userIdentity = "user-17";
    data.userCredential = "secret-17";
    data.locationUser = zelto::pimpl::Location{};
    data.lastResult.emplace();
    data.info.testsTotal = 4;
    data.device.cpuCores = 8;

    build();

    EXPECT_EQ(data.userIdentity, "user-17");
    EXPECT_EQ(data.userCredential, "secret-17");
    EXPECT_EQ(data.packageName, "zelto.desktop");
    EXPECT_EQ(data.info.app.appPlatform, "desktop");
    EXPECT_EQ(data.info.app.appVersion, "3.1.0");
    EXPECT_EQ(data.info.app.appVersionShort, "3.1");
    EXPECT_EQ(data.info.app.engineVersion, "4.15.11.1");
    EXPECT_EQ(data.info.app.engineVersionShort, "4.15.11");
    EXPECT_EQ(data.info.testsTotal, 0u);
    EXPECT_TRUE(data.info.infraCheck.alive);
    EXPECT_EQ(data.device.cpuCores, 0u);
    EXPECT_FALSE(data.locationUser);
    EXPECT_FALSE(data.lastResult);
    // Unlike locationUser, which is emptied, location is present after the reset but has type
    // None.
    ASSERT_TRUE(data.location);
    EXPECT_EQ(data.location->type, zelto::LocationType::None);
    EXPECT_EQ(process->state(), State::Built);
    EXPECT_EQ(process->local_ip_families(), utils::network::AddressFamily::IPv4);
}

TEST_F(EngineProcessTest, StartAuthenticatesAndGreetsAfterTheFirstNetworkInformation) {
    build();
    const auto started = run_task(loop, process->start());
    ASSERT_EQ(started.value, State::Started);
    EXPECT_EQ(process->state(), State::Started);
    EXPECT_TRUE(process->detection().running());
    // Started does not prove that hello has reached the peer yet, so the request list is read only
    // after this wait.
    ASSERT_TRUE(wait_requests("hello", 1));

    const auto names = services();
    EXPECT_EQ(names.front(), "authentication");
    EXPECT_LT(position(names, "netInfo"), position(names, "hello"))
        << ::testing::PrintToString(names);
    EXPECT_EQ(std::ranges::count(names, "hello"), 1);
    EXPECT_TRUE(recorder.contains(zelto::ZeltoEventDeviceUpdated));
    // This text is logged when the start goes on at its time limit; its absence shows that the
    // answer came in time.
    EXPECT_FALSE(log.contains("without network information"));
}

TEST_F(EngineProcessTest, WithoutNetworkInformationTheStartGoesOnAtItsTimeLimit) {
    // netInfo never answers in time: the start must not hang on it.
    peer.set_default("netInfo", {.delay = 3s});
    // The 300 ms limit runs out well before the 3 s reply, so the start has to take the timeout
    // path.
    build(engine_test::wired_options(300ms));

    const auto started = run_task(loop, process->start());
    ASSERT_EQ(started.value, State::Started);
    EXPECT_TRUE(log.contains("engine started without network information"));
    EXPECT_TRUE(wait_requests("hello", 1));
}

// A returning user's start during an outage of netInfo goes on without an
// answer; once the service answers, the provider comes by itself, before any
// test refreshes the network.
TEST_F(EngineProcessTest, NetworkInformationWithoutAnswerIsAskedAgainUntilTheServiceAnswers) {
    peer.script("netInfo", {.status = 500});
    peer.script("netInfo", {.status = 500});
    // Subscribes before the process exists, so that updates during the start are recorded too.
    ProvidersAtUpdate providers(events, data);
    core::EngineProcessOptions options = engine_test::wired_options();
    // A short retry interval keeps the test from waiting for the default one.
    options.netInfoRetry = 200ms;
    build(std::move(options));

    ASSERT_EQ(run_task(loop, process->start()).value, State::Started);
    // The start succeeds although its request failed; unanswered() stays true until a later retry
    // gets a usable reply.
    EXPECT_TRUE(process->net_info().unanswered());
    EXPECT_EQ(std::ranges::count(providers.names, "Loopback Networks"), 0);

    EXPECT_TRUE(loop.run_until(
        [&] { return std::ranges::count(providers.names, "Loopback Networks") > 0; }, 30s))
        << ::testing::PrintToString(providers.names);
    EXPECT_FALSE(process->net_info().unanswered());
    // No test manager exists, so the provider cannot have come from a test's refresh.
    EXPECT_EQ(process->test_manager(), nullptr);
}

TEST_F(EngineProcessTest, ARefusedAuthenticationFailsTheStartBeforeDetection) {
    peer.script("authentication", {.status = 403});
    build();

    const auto started = run_task(loop, process->start());
    ASSERT_EQ(started.value, State::StartFailed);
    EXPECT_EQ(process->state(), State::StartFailed);
    // Tells this failure from a stopped start, which also ends as StartFailed but with
    // start_refused() false.
    EXPECT_TRUE(process->start_refused());
    EXPECT_FALSE(process->detection().running());
    // The exact list shows that neither netInfo nor hello went out and that authentication was not
    // tried again.
    EXPECT_EQ(services(), std::vector<std::string>{"authentication"});
}

TEST_F(EngineProcessTest, AStartWaitingForNetworkEndsFailedWhenStoppedOrDestroyed) {
    struct Case {
        const char* name;
        // Takes the owning pointer by reference, so that one case can destroy the process and
        // leave the pointer null.
        std::function<void(std::unique_ptr<EngineProcess>&)> end;
    };
    const Case cases[] = {
        {"stop", [](auto& process) { process->cancel_for_stop(); }},
        {"destruction", [](auto& process) { process.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        peer.set_default("netInfo", {.delay = 3s});
        // The peer still holds the requests of the previous case, so both counts serve as this
        // case's baseline.
        const std::size_t greeted = peer.requests_of("hello").size();
        const std::size_t asked = peer.requests_of("netInfo").size();
        build();

        engine_test::Outcome<State> started;
        // run_task() would drive the loop until the start ended; keeping the task here leaves it
        // suspended while the test acts. The outcome is declared first because the keeper writes
        // into it.
        auto keeper = engine_test::keep_outcome(process->start(), started);
        ASSERT_TRUE(wait_requests("netInfo", asked + 1));
        loop.run_for(100ms);
        ASSERT_FALSE(started.ended());

        c.end(process);
        // The loop does not turn between ending the process and this check, so the start must
        // complete within that very call.
        ASSERT_TRUE(started.ended());
        EXPECT_EQ(started.value, State::StartFailed);
        if (process) {
            EXPECT_FALSE(process->start_refused());
            // Lets the stopped process finish before the next case builds another on the same data
            // and database.
            run_task(loop, engine_test::ended(process->wait_finished()));
            process.reset();
        }
        EXPECT_EQ(peer.requests_of("hello").size(), greeted);
    }
}

// The exception from device() travels out of the start task into Outcome::error, and the state
// stays Starting instead of becoming StartFailed.
TEST_F(EngineProcessTest, AnExceptionInTheStartLeavesItStarting) {
    core::EngineProcessOptions options;
    options.probe = std::make_shared<engine_test::BrokenDeviceProbe>();
    build(std::move(options));

    const auto started = run_task(loop, process->start());
    ASSERT_TRUE(started.error);
    EXPECT_EQ(process->state(), State::Starting);
}

// The probe host is loopback (PeerDeployment), where none of the fixed ports
// answers unless something listens on it.
TEST_F(EngineProcessTest, TheNetworkInformationMeasuresTheOpenedPorts) {
    build();
    ASSERT_EQ(run_task(loop, process->start()).value, State::Started);
    network::FamilyProbe& ipv4 =
        process->net_info().family_context(utils::network::AddressFamily::IPv4);
    // The port probe may still run after Started. Testing started() first keeps probe() from being
    // used before the family has begun.
    ASSERT_TRUE(loop.run_until([&] { return ipv4.started() && ipv4.probe()->done(); }, 20s));

    ASSERT_TRUE(data.network.ipV4);
    const std::vector<std::uint16_t>& opened = data.network.ipV4->openedPorts;
    EXPECT_EQ(opened, ipv4.ports());
    for (const std::uint16_t port : ipv4.targets().allPorts) {
        // A service of the test machine may listen on one of these ports, so only ports that
        // refuse a connection now must be missing from the list.
        if (!accepts_on_loopback(port)) {
            EXPECT_EQ(std::ranges::find(opened, port), opened.end()) << port;
        }
    }
}

TEST_F(EngineProcessTest, RefreshingTheNetworkAsksForNetworkInformationAgain) {
    build();
    ASSERT_EQ(run_task(loop, process->start()).value, State::Started);
    // Taken after the start, so that its own request does not count as the refresh.
    const std::size_t asked = peer.requests_of("netInfo").size();

    process->refresh_network();
    EXPECT_TRUE(wait_requests("netInfo", asked + 1));
}

}  // namespace
