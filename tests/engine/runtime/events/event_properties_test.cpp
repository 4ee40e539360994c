/*
 * Checks how an event row turns into evaluated properties: four conditions packed into flag bits,
 * two statuses and a pointer back to the row. Catalogue rows are compared with expected values
 * first. Hand-built rows then use functions that log themselves in the shared calls list, which
 * shows when and in what order an evaluation runs them. The fixture empties that list before each
 * of its tests.
 */
#include "engine/runtime/events/event_properties.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/events/event_definitions.h"
#include "engine/runtime/events/event_rows.h"

namespace {

using event::EventCondition;
using event::EventDefinition;
using event::EventProperties;
using event::EventStatus;

TEST(EventPropertiesTest, CatalogueRowsEvaluateToTheirFlagsAndStatuses) {
    struct Case {
        zelto::EventType id;
        // From the lowest bit up: is_public, notify_host, interrupt_test, interrupt_all. So 0b1101
        // is a public event that interrupts both the test and everything, but does not notify the
        // host.
        std::uint8_t flags;
        int global_status;
        int part_status;
        int public_code;
    };
    const Case cases[] = {
        // Public, but notifies nobody and interrupts nothing.
        {zelto::ZeltoEventNone, 0b0001, 1001, 1001, 20000},
        // Computed host notification answers true.
        {zelto::ZeltoEventTestDisabled, 0b0011, 1000, 1000, 30600},
        {zelto::ZeltoEventTestStreamFetchError, 0b0011, 1001, 1003, 36130},
        {zelto::ZeltoEventTestConfigSpeedDownloadDurationInvalid, 0b1111, 1003, 1000, 40020},
        {zelto::ZeltoEventEngineInvalidToken, 0b1101, 1003, 1003, 26700},
        {zelto::ZeltoEventNetworkWsErrorTimeout, 0b0100, 1004, 1004, 26500},
        {zelto::ZeltoEventNetworkDisconnection, 0b0111, 1004, 1006, 26020},
        {zelto::ZeltoEventNetworkChangeMobileGeneration, 0b0011, 1004, 1007, 27430},
        {zelto::ZeltoEventInternalTestSpeedUploadFileStreamWriteError, 0b0110, 1004, 1004, 33250},
        {zelto::ZeltoEventTestSpeedLatencyLastRttMeasured, 0b0000, 1000, 1000, 20000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const event::EventId index = event::find_compact_index(c.id);
        // A failed search gives a negative index, which must not reach the Event constructor, so
        // the test stops here.
        ASSERT_GE(index, 0);
        const event::Event event(index);
        EXPECT_EQ(event.id, index);
        EXPECT_EQ(event.properties.flags, c.flags);
        EXPECT_EQ(event.properties.global_status, c.global_status);
        EXPECT_EQ(event.properties.part_status, c.part_status);
        // Compares addresses, not contents: the properties refer to the catalogue's own row. It is
        // an ASSERT because the next lines dereference the pointer.
        ASSERT_EQ(event.properties.definition, &event::event_record(index));
        EXPECT_EQ(event.properties.definition->id, c.id);
        EXPECT_EQ(event.properties.definition->public_code, c.public_code);
    }
}

// Computed conditions are plain functions, so what they observe lives here.
std::vector<std::string> calls;
bool yes_is_public() {
    calls.push_back("is_public");
    return true;
}
bool no_notify_host() {
    calls.push_back("notify_host");
    return false;
}
bool yes_interrupt_test() {
    calls.push_back("interrupt_test");
    return true;
}
bool no_interrupt_all() {
    calls.push_back("interrupt_all");
    return false;
}

class ComputedRowTest : public testing::Test {
protected:
    // The list outlives a single test, so entries left by an earlier one would break the exact
    // comparison of order and count.
    void SetUp() override { calls.clear(); }
};

TEST_F(ComputedRowTest, EachCallableRunsOnceInFieldOrderAndDecidesItsBit) {
    const EventDefinition row(42, "ZeltoEventTestOnly", EventCondition(&yes_is_public),
                              EventCondition(&no_notify_host), zelto::ZeltoEventNone,
                              EventCondition(&yes_interrupt_test),
                              EventCondition(&no_interrupt_all), "", EventStatus([] {
                                  calls.push_back("global_status");
                                  return zelto::TestStatusFailed;
                              }),
                              EventStatus([] {
                                  calls.push_back("part_status");
                                  return zelto::TestStatusNetworkDown;
                              }));
    // The status still holds its callable; building the row has not replaced it with a result.
    EXPECT_EQ(row.global_status.selector(), 1);

    const EventProperties properties(row);
    // Exactly six entries also prove that neither building the row nor asking for selector() ran a
    // callable.
    EXPECT_EQ(calls, (std::vector<std::string>{"is_public", "notify_host", "interrupt_test",
                                               "interrupt_all", "global_status", "part_status"}));
    EXPECT_TRUE(properties.is_public());
    EXPECT_FALSE(properties.notify_host());
    EXPECT_TRUE(properties.interrupt_test());
    EXPECT_FALSE(properties.interrupt_all());
    // is_public gives 1 and interrupt_test gives 4; the two conditions that answered false leave
    // their bits clear.
    EXPECT_EQ(properties.flags, 0b0101);
    EXPECT_EQ(properties.global_status, zelto::TestStatusFailed);
    EXPECT_EQ(properties.part_status, zelto::TestStatusNetworkDown);
    // The properties point at the row they were made from, so the row has to outlive them.
    EXPECT_EQ(properties.definition, &row);

    // A second evaluation asks again: nothing is cached in the row.
    const EventProperties again(row);
    // Six calls from the first evaluation and six from this one.
    EXPECT_EQ(calls.size(), 12u);
}

TEST_F(ComputedRowTest, ComputedConditionWithoutFunctionThrows) {
    // A null function pointer still selects the computed mode and is not read as a plain false, as
    // the mode check below confirms.
    bool (*none)() = nullptr;
    const EventDefinition row(42, "ZeltoEventTestOnly", EventCondition(true), EventCondition(none),
                              zelto::ZeltoEventNone, EventCondition(false), EventCondition(false),
                              "", EventStatus(zelto::TestStatusNone),
                              EventStatus(zelto::TestStatusNone));
    EXPECT_EQ(row.notify_host.mode(), EventCondition::Mode::Computed);
    // Building the row succeeds; the exception comes when the condition is evaluated. The braces
    // matter, since EventProperties(row) as a statement would declare a new variable called row.
    EXPECT_THROW(EventProperties{row}, std::bad_function_call);
}

}  // namespace
