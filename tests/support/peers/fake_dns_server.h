// zelto_test::peers::FakeDnsServer: a DNS server on 127.0.0.1 over UDP (an
// ephemeral high port) that answers A and AAAA questions from a table.
//
// For each question: a name marked silent gets no answer at all (the client
// times out); a known name gets its addresses of the asked type (none of that
// type: an empty answer, NOERROR); an unknown name gets NXDOMAIN; any other
// question type gets an empty answer. Names match without regard to case and a
// trailing dot. Runs on its own thread until destroyed; thread-safe.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zelto_test::peers {

struct DnsQuestion {
    std::string name;    // lower case, without the trailing dot
    std::uint16_t type;  // 1 A, 28 AAAA
};

class FakeDnsServer {
public:
    // Binds 127.0.0.1:0 and starts. Throws std::runtime_error on failure.
    FakeDnsServer();
    FakeDnsServer(const FakeDnsServer&) = delete;
    FakeDnsServer& operator=(const FakeDnsServer&) = delete;
    ~FakeDnsServer();

    std::uint16_t port() const;
    // "127.0.0.1:<port>", the form a resolver's server list takes.
    std::string server() const;

    // Adds an address to the name's answers: dotted IPv4 goes to A, anything
    // with ':' to AAAA. Throws std::invalid_argument for a malformed address.
    void add(const std::string& name, const std::string& address);
    // Questions about the name are never answered (or answered again).
    void set_silent(const std::string& name, bool silent = true);
    // Every question goes unanswered while set.
    void set_silent_all(bool silent);

    std::vector<DnsQuestion> questions() const;
    std::size_t question_count() const;
    bool wait_for_questions(std::size_t count,
                            std::chrono::milliseconds deadline = std::chrono::seconds(10)) const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace zelto_test::peers
