// What the configuration-step tests share: the local web service and a
// manager pointed at it (service_fixture.h), a run state, a network that
// knows the public address the service reports, and a helper that executes
// one step until it ends.
#pragma once

#include <chrono>
#include <exception>
#include <optional>

#include "engine/runtime/event_loop/timer.h"
#include "engine/steps/framework/base_step.h"
#include "engine/tests/run/run_state.h"
#include "engine/web_service/client/service_fixture.h"
#include "step_fixture.h"

namespace preparation_test {

class ConfigStepTest : public web_service_test::ServiceTest {
protected:
    ConfigStepTest() {
        data.test.emplace();
        data.test->running = true;
        data.network.ipV4.emplace().address = "127.0.0.1";
        make_manager();
    }

    BaseStep::Result execute(BaseStep& step) {
        Execution out;
        timer_.start(step.timeout());
        utils::async::Task<void> waiter = keep(step.execute(timer_), out);
        EXPECT_TRUE(loop.run_until([&] { return out.finished; }, std::chrono::seconds(20)));
        if (out.error) {
            std::rethrow_exception(out.error);
        }
        return out.result.value();
    }

    // The built-in reply of `service`, to patch into a scripted one.
    nlohmann::json default_reply(std::string_view service) { return peer.default_body(service); }

    test::RunState run_state;
    utils::event_loop::AsyncScope owner{&root};
    int refreshes = 0;
    std::function<void()> refresh_network = [this] { ++refreshes; };

private:
    zelto::Timer timer_{std::chrono::seconds(10), true};
};

}  // namespace preparation_test
