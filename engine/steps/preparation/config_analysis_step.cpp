/*
 * Decides whether a run may go on, from its metadata and its configuration. run() first has
 * read_extended_parameters() parse the metadata into the run state, then hands the outcome to the
 * configuration check along with the configuration, and turns the verdict into events and the next
 * step. Both methods need a live test in the engine data.
 */
#include "engine/steps/preparation/config_analysis_step.h"

#include "engine/core/engine_data/engine_data.h"
#include "engine/runtime/logging/engine_loggers.h"
#include "engine/steps/preparation/end_run.h"
#include "engine/tests/run/extended_parameters.h"
#include "engine/web_service/config_check/test_config_check.h"

namespace test_manager::step {

bool ConfigAnalysisStep::read_extended_parameters() {
    const std::string& metadata = data().test.value().config.metadata.value;
    if (metadata.empty()) {
        return true;
    }
    auto parsed = test::parse_extended_parameters(metadata);
    if (!parsed) {
        logging::loggers::step()->error("failed extended parameters deserialisation: {}",
                                        parsed.error());
        return false;
    }
    logging::loggers::step()->info("using extended parameters");
    run_state().extendedParameters = std::move(*parsed);
    return true;
}

utils::async::Task<ConfigAnalysisStep::Result> ConfigAnalysisStep::run() {
    const bool parameters_read = read_extended_parameters();
    // Unreadable metadata does not end the step by itself; it goes in as false, so the check alone
    // gives the verdict and the event to report.
    auto verdict =
        web_service::config_check::check_test_config(data().test->config, parameters_read);
    if (verdict) {
        events().emit(event::compact_index(zelto::ZeltoEventTestConfigAnalysisReady));
        co_return successor();
    }
    // The error value is itself an event id and is emitted unchanged, before end_run receives the
    // general error event and the last-run flag.
    events().emit(verdict.error());
    co_return step_manager::end_run(events(), data(),
                                    event::compact_index(zelto::ZeltoEventTestConfigAnalysisError),
                                    last_run_);
}

}  // namespace test_manager::step
