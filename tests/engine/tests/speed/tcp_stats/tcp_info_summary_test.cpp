/*
 * Checks how per-connection TCP counters become the loss, latency and jitter of a phase, and how
 * the JSON reply that carries them is read. Entries go through summarize() into a TcpInfoSummary;
 * summaries merge with add(), and packetLoss(), loadedLatency() and loadedJitter() turn the sums
 * into whole numbers, or -1 without a sample. widenPortRange() merges a summary's ports into a
 * TestSpeed that may already hold an earlier phase's range. readTcpStats() gives either the
 * record, whose values summarize() can take, or an error text.
 */
#include "engine/tests/speed/tcp_stats/tcp_info_summary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tests/speed/tcp_stats/tcp_info.h"

namespace test_manager::common {
namespace {

// The arguments must keep this order: the first five share one type, so a swapped pair would still
// compile and only falsify the figures.
TcpInfo entry(std::uint64_t segsIn, std::uint64_t segsOut, std::uint64_t retrans, std::uint64_t rtt,
              std::uint64_t rttvar, std::uint16_t port) {
    return TcpInfo{segsIn, segsOut, retrans, rtt, rttvar, port};
}

TEST(TcpInfoSummary, FiguresRoundDownToWholeUnits) {
    struct Case {
        const char* name;
        std::vector<TcpInfo> values;
        double loss;
        double latency;
        double jitter;
    };
    // Loss is retransmits per incoming segment: 25 of 1000 is 2.5 %, cut to 2. Counting the
    // sending connection too would give 129 of 1400, so 9 instead of 3. The rtt values 20500 and
    // 31500 average 26000, reported as 26; an entry with rtt 0 drops its rttvar as well, or the
    // 900000 would swamp the jitter.
    const std::vector<Case> cases = {
        {"no connections", {}, -1, -1, -1},
        {"0.7 % is 0 %", {entry(1000, 400, 7, 0, 0, 0)}, 0, -1, -1},
        {"2.5 % is 2 %", {entry(1000, 400, 25, 0, 0, 0)}, 2, -1, -1},
        {"mean rtt and rttvar",
         {entry(0, 0, 0, 20500, 1999, 0), entry(0, 0, 0, 31500, 1, 0)},
         -1,
         26,
         1},
        {"a sending connection is no loss sample",
         {entry(400, 1000, 99, 0, 0, 0), entry(1000, 400, 30, 0, 0, 0)},
         3,
         -1,
         -1},
        {"a connection without rtt is no latency sample",
         {entry(1000, 400, 0, 0, 900000, 0), entry(1000, 400, 0, 4000, 2000, 0)},
         0,
         4,
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TcpInfoSummary summary = summarize(c.values);
        // Comparing doubles exactly works because the figures are already whole numbers.
        EXPECT_EQ(packetLoss(summary), c.loss);
        EXPECT_EQ(loadedLatency(summary), c.latency);
        EXPECT_EQ(loadedJitter(summary), c.jitter);
    }
}

// Sums are merged before anything is rounded: 40 retransmits of 2000 segments give 2 %, and 52000
// over two rtt samples gives 26. Averaging the servers' rounded latencies, 20 and 31, would miss
// that.
TEST(TcpInfoSummary, ServersAddUpToThePhase) {
    TcpInfoSummary total;
    total.add(summarize({entry(1000, 10, 10, 20500, 1999, 50010)}));
    // Port 0 means no port was seen; taken as a port, it would become the minimum.
    total.add(summarize({entry(1000, 10, 30, 31500, 1, 0), entry(0, 0, 0, 0, 0, 50002)}));
    EXPECT_EQ(packetLoss(total), 2);
    EXPECT_EQ(loadedLatency(total), 26);
    EXPECT_EQ(loadedJitter(total), 1);
    EXPECT_EQ(total.minPort, 50002);
    EXPECT_EQ(total.maxPort, 50010);
}

TEST(TcpInfoSummary, PortRangeWidensOverThePhases) {
    struct Case {
        const char* name;
        std::uint16_t min;
        std::uint16_t max;
        std::vector<TcpInfo> phase;
        std::uint16_t expectedMin;
        std::uint16_t expectedMax;
    };
    // A range of 0 to 0 means no phase has run yet. A first phase without ports leaves the
    // inverted range 65535 to 0, which the next port replaces at both ends: 50050 gives 50050 to
    // 50050.
    const std::vector<Case> cases = {
        {"first phase",
         0,
         0,
         {entry(0, 0, 0, 0, 0, 50100), entry(0, 0, 0, 0, 0, 50040)},
         50040,
         50100},
        {"first phase saw no port", 0, 0, {entry(1, 0, 0, 0, 0, 0)}, 65535, 0},
        {"first phase had no entries", 0, 0, {}, 65535, 0},
        {"second phase widens", 50040, 50100, {entry(0, 0, 0, 0, 0, 50200)}, 50040, 50200},
        {"second phase inside", 50040, 50100, {entry(0, 0, 0, 0, 0, 50050)}, 50040, 50100},
        {"second phase after an empty first",
         65535,
         0,
         {entry(0, 0, 0, 0, 0, 50050)},
         50050,
         50050},
        {"second phase saw no port", 50040, 50100, {}, 50040, 50100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zelto::pimpl::TestSpeed speed;
        speed.sourcePortRangeMin = c.min;
        speed.sourcePortRangeMax = c.max;
        widenPortRange(speed, summarize(c.phase));
        EXPECT_EQ(speed.sourcePortRangeMin, c.expectedMin);
        EXPECT_EQ(speed.sourcePortRangeMax, c.expectedMax);
    }
}

// A quoted number, a fraction (7.9 becomes 7), a null counter (0) and a trailing newline are all
// accepted.
TEST(TcpStatsReply, ReadsTheRecordLeniently) {
    const auto stats = readTcpStats(R"({"status":"OK","values":[
        {"segs_in":"1000","segs_out":400,"total_retrans":7.9,"rtt":20500,"rttvar":null,
         "remote_port":50123}]} )"
                                    "\n");
    ASSERT_TRUE(stats) << stats.error();
    EXPECT_EQ(stats->status, "OK");
    ASSERT_EQ(stats->values.size(), 1U);
    EXPECT_EQ(stats->values[0], entry(1000, 400, 7, 20500, 0, 50123));

    // The status is not judged here: a reply without values is still a successful read with an
    // empty list.
    for (const char* empty : {R"({"status":"NO_DATA"})", R"({"status":"x","values":null})"}) {
        const auto reply = readTcpStats(empty);
        ASSERT_TRUE(reply) << empty;
        EXPECT_TRUE(reply->values.empty());
    }
}

// Leniency ends at a missing key, unlike a null value, and at a wrong JSON type or text after the
// object.
TEST(TcpStatsReply, UnreadableRepliesGiveTheReason) {
    struct Case {
        std::string body;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {R"({"status":"OK"} trailing)", "parse error"},
        {R"({"status":"OK"} /* note */)", "parse error"},
        {R"({"values":[]})", "key 'status' not found"},
        {R"({"status":1})", "type must be string, but is number"},
        {R"({"status":"OK","values":{}})", "type must be array, but is object"},
        {R"({"status":"OK","values":[{"segs_in":1,"segs_out":1,"total_retrans":0,"rtt":1,
             "rttvar":1}]})",
         "key 'remote_port' not found"},
        {R"({"status":"OK","values":[{"segs_in":[1],"segs_out":1,"total_retrans":0,"rtt":1,
             "rttvar":1,"remote_port":1}]})",
         "type must be number, but is array"},
        {"", "parse error"},
    };
    for (const auto& c : cases) {
        const auto stats = readTcpStats(c.body);
        ASSERT_FALSE(stats) << c.body;
        // Only a part of the message is matched, since the error text may say more than the
        // reason.
        EXPECT_NE(stats.error().find(c.reason), std::string::npos)
            << c.body << " gave " << stats.error();
    }
}

}  // namespace
}  // namespace test_manager::common
