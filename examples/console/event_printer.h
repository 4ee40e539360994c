// The console host's delegate: prints every event the engine reports, with
// its name, and drives the session from those events (start the series once
// the engine has started, print the result when the series ends, stop the
// engine, leave the loop once it has stopped). It answers view requests with
// frame counters (frame_counter.h), which it keeps until the engine has given
// them back.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/api/engine/engine.h"
#include "engine/api/test_config/test_config.h"
#include "engine/runtime/event_loop/default_event_loop.h"
#include "examples/console/frame_counter.h"

namespace console {

class EventPrinter : public zelto::Delegate {
public:
    // `configs` empty: the session is a start and a stop of the engine.
    EventPrinter(zelto::Engine& engine, zelto::DefaultEventLoop& loop,
                 std::vector<zelto::TestConfig> configs);

    zelto::ViewContainer* createBrowseViewContainer(unsigned width, unsigned height) override;
    zelto::ViewContainer* createStreamViewContainer(unsigned width, unsigned height) override;
    void onEvent(zelto::EventType code) override;

    // 0 when the session went as asked, 1 after a critical error.
    int exit_code() const { return exit_code_; }

private:
    void print_result() const;
    zelto::ViewContainer* new_view(const char* kind, unsigned width, unsigned height);

    zelto::Engine& engine_;
    zelto::DefaultEventLoop& loop_;
    std::vector<zelto::TestConfig> configs_;
    std::vector<std::unique_ptr<FrameCounter>> views_;
    int exit_code_ = 0;
    // No tests given: the engine stops once the start's flush has ended.
    bool stop_after_flush_ = false;
};

}  // namespace console
