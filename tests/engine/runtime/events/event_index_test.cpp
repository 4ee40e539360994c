/*
 * Checks how signed numeric event ids map to compact row indices, with index 0 as the answer for
 * an id that has no public row.
 */
#include "engine/runtime/events/event_index.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/runtime/events/event_definitions.h"
#include "engine/runtime/events/event_rows.h"

namespace {

TEST(EventIndexTest, PageEventIdsResolveToPublicRowsOrNone) {
    struct Case {
        std::int32_t id;
        event::EventId index;
    };
    const Case cases[] = {
        {36100, event::compact_index(zelto::ZeltoEventTestStreamFetch)},
        {36800, event::compact_index(zelto::ZeltoEventTestStreamAnalyzeMpd)},
        {20000, 0},
        {26510, 0},  // a row that exists but is not public
        {36101, 0},  // no row
        {-36100, 0},
        {0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(event::event_index(c.id), c.index) << c.id;
    }
    // Closes the loop: the index found for 36100 must lead back to a row carrying 36100.
    EXPECT_EQ(event::event_record(event::event_index(36100)).id, 36100);
}

}  // namespace
