/*
 * Checks the lookups that start from an event id: to its name, to its name or a caller's fallback,
 * and to its compact index. All three treat a hidden row like an unlisted id, while event_record
 * and compact_index still reach it. Names come back by reference, so several checks compare
 * addresses rather than text.
 */
#include "engine/runtime/events/event_lookup.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/events/event_definitions.h"
#include "engine/runtime/events/event_rows.h"

namespace {

// The cast lets the tables use plain numbers, including ones the enum does not list.
zelto::EventType type(int id) {
    return static_cast<zelto::EventType>(id);
}

TEST(EventLookupTest, NamesOfPublicIdsAndInvalidEventForTheRest) {
    struct Case {
        int id;
        const char* name;
    };
    const Case cases[] = {
        {20010, "ZeltoEventEngineStart"},
        {20000, "ZeltoEventNone"},
        {46660, "ZeltoEventTestConfigSpeedAllowTcpInfoRequestInvalid"},
        {30600, "ZeltoEventTestDisabled"},
        {53300, "ZeltoEventCoverageFlushQueue"},
        // Not listed at all.
        {40660, "invalid event"},
        {0, "invalid event"},
        {-1, "invalid event"},
        {99999, "invalid event"},
        // Rows that exist but are not public.
        {20120, "invalid event"},
        {26510, "invalid event"},
        {32200, "invalid event"},
        {3223, "invalid event"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(event::event_name(type(c.id)), c.name);
    }
}

TEST(EventLookupTest, InvalidEventIsOneTextThatOutlivesTheCalls) {
    const std::string& first = event::event_name(type(40660));
    const std::string& second = event::event_name(type(3223));
    // An unlisted id and a hidden row share one string object, so a reference kept from the first
    // call still reads correctly after the second.
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first, "invalid event");
}

TEST(EventLookupTest, NameOfReturnsTheRowNameOrTheCallersFallback) {
    const std::string fallback = "unknown";
    // The fallback is a named variable because it comes back by reference; a temporary would be
    // gone before the next line.
    const std::string& missing = event::eventNameOf(type(26510), fallback);
    EXPECT_EQ(&missing, &fallback);

    const std::string& found = event::eventNameOf(zelto::ZeltoEventTestStart, fallback);
    EXPECT_EQ(&found, &event::event_record(event::compact_index(zelto::ZeltoEventTestStart)).name);
}

TEST(EventLookupTest, IndexOfResolvesPublicIdsAndFallsBackToNone) {
    EXPECT_EQ(event::index_of(zelto::ZeltoEventNone), 0);
    const event::EventId found = event::index_of(type(46660));
    EXPECT_EQ(event::event_record(found).name,
              "ZeltoEventTestConfigSpeedAllowTcpInfoRequestInvalid");
    // Index 0 is also the index of ZeltoEventNone, so a result of 0 alone does not tell a failed
    // lookup from that event.
    for (int hidden : {3223, 26510, 20120, 40660, 0}) {
        SCOPED_TRACE(hidden);
        EXPECT_EQ(event::index_of(type(hidden)), 0);
    }
    // A hidden row is still reachable by compact index, for emission.
    EXPECT_EQ(
        event::event_record(event::compact_index(zelto::ZeltoEventNetworkWsErrorStillRunning)).id,
        26510);
}

}  // namespace
