// Step 19 interrupted during its browser warm-up: a warm-up that fails only
// logs, but one that was interrupted carries the interrupt to every page,
// which is then skipped without a browser of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/event_loop/timer.h"
#include "engine/steps/browse/browse_urls_step.h"
#include "engine/steps/framework/step_fixture.h"
#include "engine/tests/browse/browse_fixture.h"

namespace {

using namespace std::chrono_literals;

class WarmUpInterruptTest : public steps_test::StepsFixture {};

TEST_F(WarmUpInterruptTest, AnInterruptedWarmUpSkipsEveryPage) {
    data.test->browse.emplace();
    data.test->config.browse.urlTimeout.value = 10000;
    data.test->config.browse.globalTimeout.value = 60000;
    for (int i = 0; i < 2; ++i) {
        run_state.browsePages.push_back(
            {200 + i, *network::Url::parse("http://page.example/" + std::to_string(i))});
    }
    // No page may get as far as asking for a view.
    int views_asked = 0;
    test::ViewFactory factory = [&](std::uint32_t, std::uint32_t) {
        ++views_asked;
        return static_cast<zelto::ViewContainer*>(nullptr);
    };
    // The warm-up page never loads: only the interrupt ends its wait.
    zelto_test::ScopedEnv env("PAGE_PROBE_FAKE_SCRIPT", "observe;serve");
    auto& browse_step = static_cast<test_manager::step::BrowseUrlsStep&>(
        runner.registry().add(std::make_unique<test_manager::step::BrowseUrlsStep>(
            &runner, &events, &data, &run_state, step_manager::StepId{0}, factory, [] {
                return std::expected<std::filesystem::path, std::string>(browse_test::fake_shell());
            })));
    zelto::Timer timer{10s, true};
    timer.start();
    steps_test::Outcome<step_manager::BaseStep::Result> out;
    auto waiter = steps_test::collect(browse_step.execute(timer), out);

    // The warm-up's browser is up (its child lives) before the interrupt.
    ASSERT_TRUE(loop.run_until([] { return headless_test::has_children(); }));
    browse_step.interrupt();
    ASSERT_TRUE(loop.run_until([&] { return out.finished; }, 60s));

    EXPECT_EQ(out.value, step_manager::BaseStep::Result(step_manager::StepId{36}));
    const auto& samples = data.test->browse->samples;
    ASSERT_EQ(samples.size(), 2U);
    for (const auto& sample : samples) {
        EXPECT_EQ(sample.status, zelto::TestStatusSkip) << sample.url;
    }
    EXPECT_EQ(views_asked, 0);
    EXPECT_EQ(recorder.ids, (std::vector<int>{35300, 30500}));
    EXPECT_TRUE(logs.contains("[step] [info] skipping url http://page.example/0"));
    EXPECT_FALSE(headless_test::has_children());
}

}  // namespace
