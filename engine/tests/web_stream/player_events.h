// test_manager::web_stream::PlayerEvents: applies the web player page's
// events to the live stream records and emits the engine's stream events;
// PlayerContext is the context of one player run that carries them.
//
//   36300  onSetConfig                durationLimit := value; phase switch; emit
//   36401  onStreamInfoUpdate         append a sample (status 1000) for the stream
//   36410  onProgressUpdate           progress, bytes (the test's total grows by
//                                     the difference), durationLimit
//   36420  onNewSample                replaces the first sample of its resolution
//                                     (or is appended, with a warning); a 1001
//                                     sample brings its bytes
//   36430  onTimeBeforeNextResolution the countdown
//   36510  onStatsReady               progress 100, emit 36410, the part's status,
//                                     average rate and bytes, emit 36510, end the
//                                     run with 0
//   36100                             ignored
//   other  onEvent                    emitted (ZeltoEventNone when unknown or not
//                                     a stream event, 36000-36999); the
//                                     phase events 36200, 36500, 36700, 36800
//                                     switch the phase; an event whose part status
//                                     is a failure marks the last sample with it
//                                     and ends the run with 3
// Data that could not be read (none given) leaves the records as they were:
// no sample is appended or replaced, durationLimit and the figures stay, and
// final statistics that cannot be read set the part to 1003. The event is
// emitted all the same.
//
// A phase switch logs "js switching to step {}", sets the test's step to the
// event's public code and stores the event in the phase slot (the step's
// interrupt reports that phase). Logs go to "step". Loop thread only.
#pragma once

#include <optional>

#include "engine/api/test/test_data.h"
#include "engine/api/test_config/test_config_stream_data.h"
#include "engine/runtime/async/async_context.h"
#include "engine/runtime/events/event_definition.h"
#include "engine/tests/web_stream/event_data.h"

namespace event {
class EventManager;
}

namespace test_manager::web_stream {

// What the events act on; nothing is owned, everything outlives the handler.
struct PlayerTargets {
    zelto::pimpl::TestConfigStream* settings;
    zelto::pimpl::Test* test;
    zelto::pimpl::TestStream* stream;
    event::EventManager* events;
    event::EventId* phase;
};

class PlayerEvents {
public:
    // `run` is cancelled to end the player run (0 done, 3 failed).
    PlayerEvents(PlayerTargets targets, utils::event_loop::AsyncContext* run);
    PlayerEvents(const PlayerEvents&) = delete;
    PlayerEvents& operator=(const PlayerEvents&) = delete;
    virtual ~PlayerEvents() = default;

    virtual void onEvent(int id);
    virtual void onSetConfig(const std::optional<SetConfigEvent>& config);
    virtual void onStreamInfoUpdate(const std::optional<StreamInfo>& info);
    virtual void onProgressUpdate(const std::optional<ProgressUpdate>& update);
    virtual void onNewSample(const std::optional<zelto::pimpl::TestStreamSample>& sample);
    virtual void onTimeBeforeNextResolution(const std::optional<WaitEvent>& wait);
    virtual void onStatsReady(const std::optional<zelto::pimpl::TestStream>& stats);

protected:
    void switchStep(event::EventId phase);

private:
    PlayerTargets targets_;
    utils::event_loop::AsyncContext* run_;
};

// The context of one player run, a child of the step: cancelling it (the
// page's end, the step's interrupt) ends the run.
class PlayerContext final : public utils::event_loop::AsyncContext, public PlayerEvents {
public:
    PlayerContext(utils::event_loop::AsyncContext* step, PlayerTargets targets)
        : AsyncContext(step), PlayerEvents(targets, this) {}
};

}  // namespace test_manager::web_stream
