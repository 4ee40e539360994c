// Step 1: the extended parameters, the configuration check and how a refusal
// ends the run.
#include "engine/steps/preparation/config_analysis_step.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/api/event_type.h"
#include "step_fixture.h"

namespace preparation_test {
namespace {

using test_manager::step::ConfigAnalysisStep;
using zelto::pimpl::TestConfig;

// Runs the configuration check on a test's settings and compares the step's result, the recorded
// event ids, the log and the state left behind. A test changes the settings through config(),
// builds the step with make() and executes it. An accepted run returns the successor 2; a refused
// one returns EndOfRun after its own event and 30130. Writing a setting's value leaves it
// automatic, while fix() pins it as the host's choice, and some of the rules depend on that
// difference.
class ConfigAnalysisTest : public StepFixture {
protected:
    // emplace destroys the step of the previous call, so a returned reference holds only until the
    // next make().
    ConfigAnalysisStep& make(bool last_run = false) {
        step_.emplace(&owner, &events, &data, &run_state, StepId{2}, last_run);
        return *step_;
    }
    // Goes through data.test on every call, because data.test.emplace() in the loops replaces the
    // whole configuration and would leave a kept reference dangling.
    TestConfig& config() { return data.test->config; }

    std::optional<ConfigAnalysisStep> step_;
};

TEST_F(ConfigAnalysisTest, AnAcceptedConfigurationIsAnnouncedAndReported) {
    const BaseStep::Result result = execute(make());

    EXPECT_EQ(result, BaseStep::Result(StepId{2}));
    EXPECT_TRUE(logs.contains("[step] [info] current step ZeltoEventTestConfigAnalysis"));
    EXPECT_EQ(recorder.ids, (std::vector<int>{30100, 30110}));
    EXPECT_TRUE(data.test->running);
}

TEST_F(ConfigAnalysisTest, ARefusedConfigurationEndsTheRunWithItsEventThen30130) {
    struct Case {
        const char* name;
        std::function<void(TestConfig&)> set;
        int event;
    };
    const std::vector<Case> cases = {
        {"60 urls of 500 ms fill the global time-out",
         [](TestConfig& c) {
             // 60 pages with 500 ms of idle time make 30000 ms, exactly the global time-out. No
             // time would be left to load a page, so equality is already refused.
             c.browse.urls.value.assign(60, "https://example.org/");
             c.browse.idleTimeBeforeNextUrl.value = 500;
             c.browse.globalTimeout.value = 30000;
         },
         41611},
        {"first contentful paint as long as the page time-out",
         [](TestConfig& c) { c.browse.fcpTimeout.value = c.browse.urlTimeout.value; }, 41731},
        {"page time-out as long as the global one",
         [](TestConfig& c) { c.browse.urlTimeout.value = c.browse.globalTimeout.value; }, 41711},
        {"file download with 8 fixed threads",
         [](TestConfig& c) {
             // fix() makes the 8 the host's own choice, which the step refuses; the same 8 as an
             // automatic value is lowered to 1 instead, as a later test shows.
             c.type.fix(zelto::TestType::SpeedDownloadFile);
             c.speed.download.threads.fix(8);
         },
         40911},
        {"file upload with 2 fixed threads",
         [](TestConfig& c) {
             // Two is the smallest count above one, so the refusal does not depend on a large
             // number of threads.
             c.type.fix(zelto::TestType::SpeedUploadFile);
             c.speed.upload.threads.fix(2);
         },
         41211},
        {"url provider with fixed resolutions",
         [](TestConfig& c) {
             c.stream.provider.value = zelto::StreamProviderType::Url;
             c.stream.resolutions.fix({360});
         },
         42511},
        {"fixed provider, automatic code",
         [](TestConfig& c) { c.stream.provider.fix(zelto::StreamProviderType::Youtube); }, 42811},
        {"metadata that is no JSON", [](TestConfig& c) { c.metadata.fix("not json"); }, 40460},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A refusal clears running, and the settings of the previous case are still in place, so
        // each case starts from a new test. This has to come before c.set, which writes into the
        // new configuration.
        data.test.emplace();
        data.test->running = true;
        data.info.testsActive = true;
        recorder.ids.clear();
        c.set(config());

        const BaseStep::Result result = execute(make());

        EXPECT_EQ(result, BaseStep::Result(std::unexpected(BaseStep::Error::EndOfRun)));
        // The whole list is compared: the specific event stands between the start event and 30130,
        // and no other event is sent.
        EXPECT_EQ(recorder.ids, (std::vector<int>{30100, c.event, 30130}));
        EXPECT_FALSE(data.test->running);
        EXPECT_TRUE(data.info.testsActive);  // more runs of the series follow
    }
}

TEST_F(ConfigAnalysisTest, ARefusalInTheLastRunEndsTheEnginesActiveTests) {
    // Equal time-outs are one of the refusals tested above and serve here just to end the run.
    // What differs is testsActive, which must now become false because no run follows.
    config().browse.fcpTimeout.value = config().browse.urlTimeout.value;

    execute(make(/*last_run=*/true));

    EXPECT_FALSE(data.info.testsActive);
    EXPECT_EQ(recorder.ids.back(), 30130);
}

TEST_F(ConfigAnalysisTest, AFileDownloadWithAutomaticThreadsGoesOnWithOneThread) {
    config().type.fix(zelto::TestType::SpeedDownloadFile);
    // Just the value is written, so the setting stays automatic and the step may correct 8 to 1.
    // The correction must not turn it into a fixed setting.
    config().speed.download.threads.value = 8;

    EXPECT_EQ(execute(make()), BaseStep::Result(StepId{2}));
    EXPECT_EQ(config().speed.download.threads.value, 1);
    EXPECT_TRUE(config().speed.download.threads.automatic);
}

TEST_F(ConfigAnalysisTest, TheMetadataDecidesTheRunsExtendedParameters) {
    struct Case {
        const char* name;
        std::string metadata;
        bool logged;
        // nullopt means that the run has no extended parameters at all, while an empty
        // ExtendedParameters means that the member was there but held no usable block.
        std::optional<test::ExtendedParameters> expected;
    };
    test::ExtendedParameters earlier;
    earlier.download = test::ExtendedDownloadParameters{.threads = 3};
    test::ExtendedParameters twelve;
    twelve.download = test::ExtendedDownloadParameters{.threads = 12};
    test::ExtendedParameters upload_max;
    upload_max.upload = test::ExtendedUploadParameters{.maxThreads = 32};
    const std::vector<Case> cases = {
        {"empty metadata leaves them alone", "", false, earlier},
        {"an object without the member empties them", "{}", true, std::nullopt},
        {"an array has no member either", "[]", true, std::nullopt},
        {"a text of digits", R"({"extended_parameters":{"download":{"threads":"12"}}})", true,
         twelve},
        {"a fraction is cut", R"({"extended_parameters":{"download":{"threads":12.9}}})", true,
         twelve},
        {"a null block is no block", R"({"extended_parameters":{"download":null}})", true,
         test::ExtendedParameters{}},
        {"upload tuning", R"({"extended_parameters":{"upload":{"max_threads":"32"}}})", true,
         upload_max},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data.test.emplace();
        logs.clear();
        // Seeded with 3 download threads, so that untouched parameters can be told from emptied or
        // replaced ones; the empty metadata is the one case that keeps them.
        run_state.extendedParameters = earlier;
        config().metadata.fix(c.metadata);

        EXPECT_EQ(execute(make()), BaseStep::Result(StepId{2}));
        EXPECT_EQ(run_state.extendedParameters, c.expected);
        EXPECT_EQ(logs.contains("[step] [info] using extended parameters"), c.logged);
    }
}

TEST_F(ConfigAnalysisTest, UnreadableExtendedParametersAreLoggedAndRefused) {
    struct Case {
        const char* name;
        std::string metadata;
        std::string message;
    };
    // The number in the last case has 20 digits, while the largest signed 64-bit value,
    // 9223372036854775807, has 19: the text is a number but cannot be held. The message about the
    // boolean is the type error of nlohmann::json.
    const std::vector<Case> cases = {
        {"threads without digits", R"({"extended_parameters":{"download":{"threads":"many"}}})",
         "invalid stoll argument"},
        {"a flag for a 64-bit number",
         R"({"extended_parameters":{"upload":{"bitrate_threshold":true}}})",
         "type must be number, but is boolean"},
        {"beyond 64 bits",
         R"({"extended_parameters":{"upload":{"threads":"99999999999999999999"}}})",
         "stoll argument out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data.test.emplace();
        logs.clear();
        recorder.ids.clear();
        // Empty beforehand, so the last check proves that a failed read leaves nothing half filled
        // behind.
        run_state.extendedParameters.reset();
        config().metadata.fix(c.metadata);

        execute(make());

        // The same event as for metadata that is no JSON at all; the log text tells the causes
        // apart.
        EXPECT_EQ(recorder.ids, (std::vector<int>{30100, 40460, 30130}));
        EXPECT_TRUE(logs.contains("[step] [error] failed extended parameters deserialisation: "));
        EXPECT_TRUE(logs.contains(c.message));
        EXPECT_FALSE(run_state.extendedParameters.has_value());
    }
}

}  // namespace
}  // namespace preparation_test
