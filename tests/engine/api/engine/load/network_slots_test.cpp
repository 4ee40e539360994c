// The network client's share of the load-time state, as a program that links
// the engine finds it when main() starts.
#include <gtest/gtest.h>

#include <mutex>

#include "engine/api/engine/load/load_time_globals.h"
#include "engine/api/engine/load/network_loop_key.h"
#include "engine/network/probes/infrastructure_check.h"
#include "engine/network/socket/socket_creators.h"
#include "engine/runtime/async/async_context.h"
#include "engine/runtime/event_loop/loop_stack.h"
#include "engine/runtime/event_loop/queued_task_pool.h"
#include "engine/runtime/settings/settings.h"

namespace {

TEST(NetworkLoadSlots, AreInPlaceBeforeMain) {
    ASSERT_TRUE(load::load_time_globals_built());

    // Taken before any key is asked for. A key drawn only on first use would not lie below this
    // value, so the comparison shows that it was drawn earlier.
    const int counter = utils::event_loop::type_key_counter.load();
    const int key = network::network_loop_type_key();
    EXPECT_LT(key, counter) << "drawn at load";
    EXPECT_NE(key, utils::event_loop::async_context_type_key());
    EXPECT_NE(key, utils::event_loop::loop_task_pool_type_key());
    // Unchanged after the three lookups: none of them drew a new key.
    EXPECT_EQ(utils::event_loop::type_key_counter.load(), counter);

    EXPECT_EQ(network::default_infra_check_url().text(),
              "https://" + settings::infra_check_host() + "/check.json");

    auto& table = network::socket_creators();
    // The table is read under its own mutex, held to the end of the test.
    std::lock_guard lock(table.mutex);
    EXPECT_TRUE(table.creators.empty()) << "filled only when a socket is first needed";
}

}  // namespace
