/*
 * Runs the console session as a reaction to engine events: each one is printed with a time stamp,
 * then a switch decides the next step. With tests configured, the path goes from engine start
 * through the series to its result and the engine stop; without them, the end of the first flush
 * triggers the stop. The engine's stop event ends the loop. View requests are served from a list
 * of owned frame counters.
 */
#include "examples/console/event_printer.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <utility>

#include "examples/console/result_summary.h"

namespace console {

namespace {

// Time of day in UTC: the remainder by 86400000, the milliseconds in a day, drops the date. For
// example, 3723004 ms gives 01:02:03.004.
std::string clock_text() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const long long ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 86400000;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%03lld", ms / 3600000LL, ms / 60000 % 60,
                  ms / 1000 % 60, ms % 1000);
    return text;
}

}  // namespace

EventPrinter::EventPrinter(zelto::Engine& engine, zelto::DefaultEventLoop& loop,
                           std::vector<zelto::TestConfig> configs)
    : engine_(engine), loop_(loop), configs_(std::move(configs)) {}

zelto::ViewContainer* EventPrinter::createBrowseViewContainer(unsigned width, unsigned height) {
    return new_view("browse", width, height);
}
zelto::ViewContainer* EventPrinter::createStreamViewContainer(unsigned width, unsigned height) {
    return new_view("stream", width, height);
}

// Views the engine gave back are deleted at the next request, never from
// inside their own release().
zelto::ViewContainer* EventPrinter::new_view(const char* kind, unsigned width, unsigned height) {
    std::erase_if(views_, [](const auto& view) { return view->released(); });
    // The counter lives on the heap, so the raw pointer handed to the engine stays valid when the
    // vector grows or drops other entries.
    views_.push_back(std::make_unique<FrameCounter>(kind, width, height, std::cout));
    return views_.back().get();
}

void EventPrinter::onEvent(zelto::EventType code) {
    std::cout << clock_text() << "  " << static_cast<int>(code) << "  " << engine_.eventName(code)
              << std::endl;
    switch (code) {
        case zelto::ZeltoEventEngineStart:
            // Without tests the session only sends what is queued: a stop
            // asked for now would keep the start's flush from sending.
            if (configs_.empty()) {
                stop_after_flush_ = true;
            } else {
                engine_.startTests(configs_, "", false);
            }
            break;
        case zelto::ZeltoEventTestResultsQueueFlushStop:
        case zelto::ZeltoEventTestResultsQueueFlushUnnecessary:
            // The exchange makes only the first flush end after a start without tests stop the
            // engine. When tests are configured the flag is never set, and flush events pass
            // without effect.
            if (std::exchange(stop_after_flush_, false)) {
                engine_.stopEngine();
            }
            break;
        case zelto::ZeltoEventTestNoMoreTests:
            print_result();
            engine_.stopEngine();
            break;
        case zelto::ZeltoEventEngineCriticalError:
            std::cout << "critical error " << engine_.errorCode() << " ("
                      << engine_.eventName(static_cast<zelto::EventType>(engine_.errorCode()))
                      << ")" << std::endl;
            // Nothing sets this back to 0, so the process reports failure even when the session
            // then carries on to a normal end.
            exit_code_ = 1;
            // A result the storage could not take leaves the engine working,
            // and the run goes on to upload it.
            if (engine_.errorCode() == zelto::ZeltoEventDatabaseErrorGeneral) {
                break;
            }
            // An active engine is asked to stop, and its stop event leaves the loop; otherwise the
            // loop is left directly.
            if (engine_.active()) {
                engine_.stopEngine();
            } else {
                loop_.stop();
            }
            break;
        case zelto::ZeltoEventEngineStop:
            loop_.stop();
            break;
        default:
            break;
    }
}

void EventPrinter::print_result() const {
    if (const auto result = engine_.lastResult()) {
        std::cout << "result:\n"
                  << result->toJson() << '\n'
                  << speed_summary(*result) << browse_summary(*result) << std::flush;
    } else {
        std::cout << "no result" << std::endl;
    }
}

}  // namespace console
