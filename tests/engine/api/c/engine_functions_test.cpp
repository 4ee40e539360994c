// The engine functions, the C delegate and the C view container, on the
// process's engine while it is stopped (c_host_test.cpp runs it).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "c_fixture.h"
#include "engine/api/engine/delegate.h"
#include "engine/api/engine/engine.h"
#include "engine/api/engine/view_container.h"

namespace {

// The delegate's callbacks carry no user data: two recorders of their own.
std::vector<uint32_t> first_events;
std::vector<uint32_t> second_events;
// The codes are appended in order of arrival, so comparing the whole vector checks how many events
// came as well as which.
void record_first(uint32_t code) {
    first_events.push_back(code);
}
void record_second(uint32_t code) {
    second_events.push_back(code);
}

// Every test gets a new fixture and so a new delegate, while the engine is the one instance of the
// process. Whatever a test installs on it has to be taken off again.
class CEngine : public testing::Test {
protected:
    // The recorders live at namespace scope and outlast each test. Without this, codes from an
    // earlier test would count in the next one.
    CEngine() {
        first_events.clear();
        second_events.clear();
    }
    // The engine outlives the fixture, so the delegate is taken off before it is freed.
    ~CEngine() override {
        zelto_engine_set_delegate(engine, nullptr);
        zelto_engine_delegate_free(delegate);
    }

    // 30010 comes back at once, whether the engine runs or not.
    void answer_an_empty_list() { zelto_engine_start_tests(engine, nullptr, 0, "", false); }

    zelto_engine* engine = zelto_engine_instance();
    // Created here but not installed: a test that wants events calls zelto_engine_set_delegate
    // itself.
    zelto_delegate* delegate = zelto_engine_delegate_new();
};

TEST_F(CEngine, EventNamesComeFromTheEventTable) {
    // The last two codes have no entry in the table, and 0xFFFFFFFF is also the largest value the
    // parameter can hold. Both must give the fallback text, not null.
    const std::vector<std::pair<uint32_t, std::string>> names = {
        {20010, "ZeltoEventEngineStart"},
        {20020, "ZeltoEventEngineStop"},
        {30010, "ZeltoEventTestStartErrorNoConfigs"},
        {12345, "invalid event"},
        {0xFFFFFFFFu, "invalid event"},
    };
    for (const auto& [code, name] : names) {
        const char* text = zelto_engine_event_name(engine, code);
        ASSERT_NE(text, nullptr) << code;
        // One side is a std::string, so this compares characters. The next check has a const char*
        // on both sides and compares addresses: a second call must return the same pointer.
        EXPECT_EQ(text, name) << code;
        EXPECT_EQ(zelto_engine_event_name(engine, code), text) << "the text is static";
    }
}

// Callbacks of loops that never run.
template <class Unit>
void* unused_loop_create(Unit*, void*) {
    return nullptr;
}
// The create callbacks differ in the type of their unit, hence the template above. Cancellation
// gets untyped pointers only, so one function fits all three kinds.
void unused_loop_cancel(void*, void*) {}

TEST_F(CEngine, StartRefusesAMissingOrIncompleteLoopAndStaysStopped) {
    zelto_engine_set_delegate(engine, delegate);
    // With a handler in place, the empty list at the end shows that the refused starts sent no
    // event, not merely that nobody was listening.
    zelto_delegate_set_event_handler_cb(delegate, record_first);
    // The flags say which callbacks are set, not which are missing; socket_less picks the
    // constructor.
    struct LoopCase {
        const char* name;
        bool socket_less;
        bool timers;
        bool tasks;
        bool watchers;
    };
    // The full loop first lacks all three callbacks, then exactly one at a time, so each of them
    // is shown to be required on its own. The socket-less rows do the same for timers and tasks;
    // the last one leaves the watchers unset too.
    const std::vector<LoopCase> cases = {
        {"full, nothing set", false, false, false, false},
        {"full without timers", false, false, true, true},
        {"full without tasks", false, true, false, true},
        {"full without socket watchers", false, true, true, false},
        {"socket-less without timers", true, false, true, true},
        {"socket-less without tasks", true, true, false, false},
    };
    // A null loop is refused like an incomplete one, with a false return.
    EXPECT_FALSE(zelto_engine_start(engine, "3.1.0", "3.1", nullptr));
    for (const LoopCase& loop_case : cases) {
        SCOPED_TRACE(loop_case.name);
        zelto_event_loop_delegate* loop = loop_case.socket_less
                                              ? zelto_socket_less_event_loop_delegate_new()
                                              : zelto_event_loop_delegate_new();
        ASSERT_NE(loop, nullptr);
        if (loop_case.timers) {
            zelto_event_loop_delegate_set_timer_callback(loop, unused_loop_create<zelto_timer>,
                                                         unused_loop_cancel, nullptr);
        }
        if (loop_case.tasks) {
            zelto_event_loop_delegate_set_queued_task_callback(
                loop, unused_loop_create<zelto_queued_task>, unused_loop_cancel, nullptr);
        }
        if (loop_case.watchers) {
            zelto_event_loop_delegate_set_socket_watcher_callback(
                loop, unused_loop_create<zelto_socket_watcher>, unused_loop_cancel, nullptr);
        }
        EXPECT_FALSE(zelto_engine_start(engine, "3.1.0", "3.1", loop));
        // The loop is freed straight after the refusal, while the engine lives on, so a refused
        // start must not keep the pointer.
        zelto_event_loop_delegate_free(loop);
    }
    EXPECT_FALSE(zelto_engine_is_active(engine));
    EXPECT_EQ(first_events, std::vector<uint32_t>{});
}

// Four events are sent and two are recorded: the first finds no callback, the second goes to
// record_first, the third to record_second, and the fourth comes after the callback was cleared.
// Each recorder must therefore hold 30010 exactly once.
TEST_F(CEngine, EventsReachTheCallbackSetAtTheTime) {
    EXPECT_EQ(zelto_engine_get_delegate(engine), nullptr);
    zelto_engine_set_delegate(engine, delegate);
    EXPECT_EQ(zelto_engine_get_delegate(engine), delegate);

    answer_an_empty_list();  // no callback yet: dropped
    zelto_delegate_set_event_handler_cb(delegate, record_first);
    answer_an_empty_list();
    zelto_delegate_set_event_handler_cb(delegate, record_second);
    answer_an_empty_list();
    // Null clears the callback only; the delegate itself stays on the engine.
    zelto_delegate_set_event_handler_cb(delegate, nullptr);
    answer_an_empty_list();

    EXPECT_EQ(first_events, std::vector<uint32_t>{30010});
    EXPECT_EQ(second_events, std::vector<uint32_t>{30010});
}

TEST_F(CEngine, FreeingTheDelegateOnTheEngineRemovesIt) {
    // A delegate of its own, because the fixture's destructor frees the member `delegate` and
    // would free it a second time if this test had done so.
    zelto_delegate* other = zelto_engine_delegate_new();
    zelto_delegate_set_event_handler_cb(other, record_first);
    zelto_engine_set_delegate(engine, other);
    zelto_engine_delegate_free(other);
    EXPECT_EQ(zelto_engine_get_delegate(engine), nullptr);
    // The event is sent after the free: an engine that still held the pointer would call into a
    // freed object here.
    answer_an_empty_list();
    EXPECT_EQ(first_events, std::vector<uint32_t>{});
}

// What a host's view callbacks and containers see. The view callbacks carry
// no user data either.
struct ViewLog {
    // One list for all the callbacks, so their order relative to each other can be checked.
    std::vector<std::string> calls;
    std::vector<uint8_t> frame;
};
// browse_view has no user pointer and writes here directly, while the container's callbacks get
// this object's address as `user`. Both paths end in the same log.
ViewLog view_log;
// What browse_view hands out. The test that creates the container also frees it and sets this back
// to null.
zelto_view_container* browse_container = nullptr;

void configure_view(uint32_t* pixel_format, uint32_t* width, uint32_t* height, void* user) {
    static_cast<ViewLog*>(user)->calls.push_back("config");
    *pixel_format = 3;
    *width = 640;
    *height = 360;
}
void take_frame(const uint8_t* data, size_t size, void* user) {
    static_cast<ViewLog*>(user)->calls.push_back("frame");
    // The bytes are copied out, so the later comparison doesn't depend on the buffer behind `data`
    // still being there.
    static_cast<ViewLog*>(user)->frame.assign(data, data + size);
}
void release_view(void* user) {
    static_cast<ViewLog*>(user)->calls.push_back("release");
}
zelto_view_container* browse_view(uint32_t width, uint32_t height) {
    view_log.calls.push_back("browse " + std::to_string(width) + "x" + std::to_string(height));
    return browse_container;
}

TEST_F(CEngine, ViewsComeFromTheHostsCallbacksOrAreNull) {
    // The C handle is the address of the class object, so the test can make the calls the engine
    // would make, without starting it.
    zelto::Delegate& engine_side = *reinterpret_cast<zelto::Delegate*>(delegate);
    EXPECT_EQ(engine_side.createBrowseViewContainer(1280, 720), nullptr);
    EXPECT_EQ(engine_side.createStreamViewContainer(1280, 720), nullptr);
    engine_side.onEvent(zelto::ZeltoEventEngineStart);  // no callback: nothing happens

    // The fixture's constructor clears the event recorders but not this log.
    view_log = {};
    browse_container =
        zelto_view_container_new(configure_view, take_frame, release_view, &view_log);
    zelto_delegate_set_browse_view_container_cb(delegate, browse_view);
    zelto::ViewContainer* view = engine_side.createBrowseViewContainer(1280, 720);
    // The engine side gets the very pointer the host returned. This is an ASSERT because the lines
    // below call through it.
    ASSERT_EQ(view, reinterpret_cast<zelto::ViewContainer*>(browse_container));
    // The browse callback doesn't stand in for the stream one: with only the former set, a stream
    // view is still null.
    EXPECT_EQ(engine_side.createStreamViewContainer(1280, 720), nullptr);

    // This runs configure_view, which fills three different values, so a mixed-up field would
    // show.
    const zelto::ViewContainer::ImageConfig image = view->imageConfig();
    EXPECT_EQ(image.pixelFormat, 3u);
    EXPECT_EQ(image.width, 640u);
    EXPECT_EQ(image.height, 360u);
    view->pushFrame({1, 2, 3, 4});
    view->release();
    // Freeing adds no entry: the list below ends in a single "release", which comes from the
    // explicit call above.
    zelto_view_container_free(browse_container);
    browse_container = nullptr;

    EXPECT_EQ(view_log.calls,
              (std::vector<std::string>{"browse 1280x720", "config", "frame", "release"}));
    EXPECT_EQ(view_log.frame, (std::vector<uint8_t>{1, 2, 3, 4}));
}

// Snapshots belong to the host: editable, and independent of the engine's
// own records.
TEST_F(CEngine, SnapshotsAreEditableCopiesOfTheEnginesRecords) {
    // The same engine through the class API, used as the reference for what the C snapshots
    // contain.
    zelto::Engine& engine_api = zelto::Engine::getInstance();
    // Taken before the snapshot is edited, to be compared again once the edited copy is gone.
    const std::string device_before = engine_api.device().toJson();

    zelto_device* device = zelto_engine_get_device(engine);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(c_test::json(device), device_before);
    // Equal content at a different address: the host holds a copy, not the engine's record.
    EXPECT_NE(static_cast<const void*>(device), engine_api.device().impl());
    EXPECT_TRUE(zelto_device_from_json(device, R"({"os":"changed by the host"})"));
    zelto_device_free(device);
    EXPECT_EQ(engine_api.device().toJson(), device_before);

    zelto_info* info = zelto_engine_get_info(engine);
    EXPECT_EQ(c_test::json(info), engine_api.info().toJson());
    EXPECT_TRUE(zelto_info_from_json(info, "{}"));
    zelto_info_free(info);
    zelto_network* network = zelto_engine_get_network(engine);
    EXPECT_TRUE(zelto_network_from_json(network, "{}"));
    zelto_network_free(network);

    // Location, test and last result may be absent, and null must then stand for the empty
    // optional. The free call is made either way, so it also receives null.
    zelto_location* location = zelto_engine_get_location(engine);
    EXPECT_EQ(location != nullptr, engine_api.location().has_value());
    zelto_location_free(location);
    zelto_test* test = zelto_engine_get_test(engine);
    EXPECT_EQ(test != nullptr, engine_api.test().has_value());
    zelto_test_free(test);
    zelto_test_result* result = zelto_engine_get_last_result(engine);
    EXPECT_EQ(result != nullptr, engine_api.lastResult().has_value());
    zelto_test_result_free(result);
}

}  // namespace
