// The engine functions of the C interface, and the delegate and view
// container that forward the engine's calls to a C host's functions.
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/api/c/c_event_loop.h"
#include "engine/api/c/zelto.h"
#include "engine/api/engine/delegate.h"
#include "engine/api/engine/engine.h"
#include "engine/api/engine/view_container.h"

namespace zelto::c_api {

namespace {

// The handle is the zelto::Delegate itself, so the engine's delegate() can be
// handed back as a handle.
class CDelegate final : public zelto::Delegate {
public:
    // The size goes to the host unchanged, and whatever container handle it returns goes to the
    // engine.
    zelto::ViewContainer* createBrowseViewContainer(unsigned width, unsigned height) override {
        return view(browse, width, height);
    }
    zelto::ViewContainer* createStreamViewContainer(unsigned width, unsigned height) override {
        return view(stream, width, height);
    }
    // The code crosses as an unsigned 32-bit number; zelto_engine_event_name turns the same number
    // back into the engine's type.
    void onEvent(zelto::EventType code) override {
        if (event != nullptr) {
            event(static_cast<std::uint32_t>(code));
        }
    }

    // Null until the host's setters fill them. Each call reads the pointer anew, so setting null
    // turns a callback off again.
    zelto_view_container_cb browse = nullptr;
    zelto_view_container_cb stream = nullptr;
    zelto_event_cb event = nullptr;

private:
    // Without a callback the engine gets a null container. A handle from the host must have been
    // made from a ViewContainer pointer, as zelto_view_container_new does, because the cast back
    // adjusts nothing.
    static zelto::ViewContainer* view(zelto_view_container_cb callback, unsigned width,
                                      unsigned height) {
        if (callback == nullptr) {
            return nullptr;
        }
        return reinterpret_cast<zelto::ViewContainer*>(callback(width, height));
    }
};

// Lets a host written in C act as the engine's view. Any of the three callbacks may be null and is
// then skipped; the user pointer is handed back with each call and is neither read nor freed here.
class CViewContainer final : public zelto::ViewContainer {
public:
    CViewContainer(zelto_view_config_cb config, zelto_view_frame_cb frame,
                   zelto_view_release_cb release, void* user)
        : config_(config), frame_(frame), release_(release), user_(user) {}

    ImageConfig imageConfig() override {
        ImageConfig image;
        if (config_ != nullptr) {
            // The host writes straight into the three fields; those it leaves alone keep what
            // ImageConfig was constructed with.
            config_(&image.pixelFormat, &image.width, &image.height, user_);
        }
        return image;
    }
    void pushFrame(const std::vector<std::uint8_t>& frame) override {
        if (frame_ != nullptr) {
            // The host gets a pointer into the engine's vector and its size in bytes, not a copy.
            // It must copy the pixels if it needs them after the callback returns.
            frame_(frame.data(), frame.size(), user_);
        }
    }
    // Only passes the notice on: the container itself lives until zelto_view_container_free.
    void release() override {
        if (release_ != nullptr) {
            release_(user_);
        }
    }

private:
    zelto_view_config_cb config_;
    zelto_view_frame_cb frame_;
    zelto_view_release_cb release_;
    void* user_;
};

// The handle is the engine's own address, as given out by zelto_engine_instance; it is
// dereferenced without a null check.
zelto::Engine& engine_of(zelto_engine* engine) {
    return *reinterpret_cast<zelto::Engine*>(engine);
}

// Delegate handles hold the address of the zelto::Delegate base, so they must be cast back to that
// type first. Null stays null.
zelto::Delegate* delegate_of(zelto_delegate* delegate) {
    return reinterpret_cast<zelto::Delegate*>(delegate);
}

// Valid only for handles from zelto_engine_delegate_new. A delegate set through the C++ class can
// also come back from zelto_engine_get_delegate, and that one is not a CDelegate.
CDelegate* c_delegate_of(zelto_delegate* delegate) {
    return static_cast<CDelegate*>(delegate_of(delegate));
}

// The engine's own record as the C handle of its data, for the family's
// _copy.
template <class Handle, class Record>
const Handle* handle_on(const Record& view) {
    // A record's impl() is the address of its data struct, which is what a C handle is. The result
    // is borrowed from the view and must be copied before the view goes away.
    return static_cast<const Handle*>(view.impl());
}

template <class Handle, class Record, class Copy>
Handle* copy_optional(const std::optional<Record>& view, Copy copy) {
    // An empty optional becomes a null handle without calling the copy function.
    return view ? copy(handle_on<Handle>(*view)) : nullptr;
}

}  // namespace

}  // namespace zelto::c_api

using zelto::c_api::engine_of;
using zelto::c_api::handle_on;

extern "C" {

// An exception leaving a noexcept function would end the process, and C could not catch it anyway,
// so failure is turned into null here and into null or false in the functions below.
zelto_engine* zelto_engine_instance(void) noexcept {
    try {
        return reinterpret_cast<zelto_engine*>(&zelto::Engine::getInstance());
    } catch (...) {
        return nullptr;
    }
}

void zelto_set_persistent_storage_path(zelto_engine* engine, const char* path) noexcept {
    try {
        // On Linux a path is its bytes: the UTF-8 text is taken as it is.
        engine_of(engine).setPersistentStoragePath(std::filesystem::path(path));
    } catch (...) {
        // The engine is left without a database; the start reports it.
    }
}

// The engine gets a pointer to the host's object and no ownership; the host still has to free the
// delegate.
void zelto_engine_set_delegate(zelto_engine* engine, zelto_delegate* delegate) noexcept {
    engine_of(engine).setDelegate(zelto::c_api::delegate_of(delegate));
}

zelto_delegate* zelto_engine_get_delegate(zelto_engine* engine) noexcept {
    return reinterpret_cast<zelto_delegate*>(engine_of(engine).delegate());
}

bool zelto_engine_start(zelto_engine* engine, const char* app_version,
                        const char* app_version_short, zelto_event_loop_delegate* loop) noexcept {
    zelto::c_api::CEventLoop* c_loop = zelto::c_api::loop_of(loop);
    // Checked before the engine is touched. Each kind of loop decides which callbacks it needs, so
    // a socket-less loop can pass without socket watchers.
    if (c_loop == nullptr || !c_loop->complete()) {
        return false;
    }
    try {
        // The engine gets a reference into the host's loop object, so that object must outlive the
        // engine's use of it. True means only that this call returned without throwing.
        engine_of(engine).startEngine(app_version, app_version_short, c_loop->delegate());
        return true;
    } catch (...) {
        return false;  // the texts could not be copied: nothing started
    }
}

void zelto_engine_stop(zelto_engine* engine) noexcept {
    engine_of(engine).stopEngine();
}

void zelto_engine_start_tests(zelto_engine* engine, zelto_test_config* const* configs,
                              uint32_t count, const char* metadata,
                              bool skip_results_send) noexcept {
    try {
        std::vector<zelto::TestConfig> list;
        list.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            // TestConfig on a raw pointer is just a view of the host's data; copy() makes it
            // independent, so the host may change or free its configurations once this function
            // returns. With a count of 0 the array is not read.
            list.push_back(zelto::TestConfig(static_cast<const void*>(configs[i])).copy());
        }
        engine_of(engine).startTests(list, metadata, skip_results_send);
    } catch (...) {
        // Out of memory before the engine saw the list: no series starts.
    }
}

void zelto_engine_stop_tests(zelto_engine* engine, const char* reason) noexcept {
    try {
        engine_of(engine).stopTests(reason);
    } catch (...) {
    }
}

void zelto_engine_flush_results_queue(zelto_engine* engine) noexcept {
    engine_of(engine).flushResultsQueue();
}

void zelto_engine_refresh_servers_pools_list(zelto_engine* engine, uint32_t protocol) noexcept {
    // Going through int32 brings negative enumerators back from their unsigned form: 4294967295
    // becomes -1.
    engine_of(engine).refreshServersPoolsList(
        static_cast<zelto::ProtocolType>(static_cast<std::int32_t>(protocol)));
}

void zelto_engine_set_location(zelto_engine* engine, double latitude, double longitude) noexcept {
    engine_of(engine).setLocation(latitude, longitude);
}

bool zelto_engine_is_active(zelto_engine* engine) noexcept {
    return engine_of(engine).active();
}

uint16_t zelto_engine_error_code(zelto_engine* engine) noexcept {
    return engine_of(engine).errorCode();
}

// The text is not a malloc'd copy, unlike the JSON texts of the records, so the host must not free
// it.
const char* zelto_engine_event_name(zelto_engine* engine, uint32_t code) noexcept {
    return engine_of(engine)
        .eventName(static_cast<zelto::EventType>(static_cast<std::int32_t>(code)))
        .c_str();
}

zelto_info* zelto_engine_get_info(zelto_engine* engine) noexcept {
    // The copy is made within the same expression, while the engine's record is still alive. The
    // host owns the result, a snapshot that later changes in the engine do not reach.
    return zelto_info_copy(handle_on<zelto_info>(engine_of(engine).info()));
}

zelto_device* zelto_engine_get_device(zelto_engine* engine) noexcept {
    return zelto_device_copy(handle_on<zelto_device>(engine_of(engine).device()));
}

zelto_network* zelto_engine_get_network(zelto_engine* engine) noexcept {
    return zelto_network_copy(handle_on<zelto_network>(engine_of(engine).network()));
}

zelto_location* zelto_engine_get_location(zelto_engine* engine) noexcept {
    // The engine may have no location, and likewise no test or last result below; the host then
    // gets null.
    return zelto::c_api::copy_optional<zelto_location>(engine_of(engine).location(),
                                                       zelto_location_copy);
}

zelto_test* zelto_engine_get_test(zelto_engine* engine) noexcept {
    return zelto::c_api::copy_optional<zelto_test>(engine_of(engine).test(), zelto_test_copy);
}

zelto_test_result* zelto_engine_get_last_result(zelto_engine* engine) noexcept {
    return zelto::c_api::copy_optional<zelto_test_result>(engine_of(engine).lastResult(),
                                                          zelto_test_result_copy);
}

zelto_delegate* zelto_engine_delegate_new(void) noexcept {
    try {
        // The host owns it from here until zelto_engine_delegate_free.
        zelto::Delegate* delegate = std::make_unique<zelto::c_api::CDelegate>().release();
        // The pointer is already of the base type, which is the address delegate_of expects back.
        // Casting a CDelegate pointer directly would skip any base adjustment.
        return reinterpret_cast<zelto_delegate*>(delegate);
    } catch (...) {
        return nullptr;
    }
}

// Freeing a null handle does nothing.
void zelto_engine_delegate_free(zelto_delegate* delegate) noexcept {
    // The base destructor detaches it from the engine when it is set there.
    delete zelto::c_api::delegate_of(delegate);
}

void zelto_delegate_set_browse_view_container_cb(zelto_delegate* delegate,
                                                 zelto_view_container_cb callback) noexcept {
    // Replaces the callback for later calls only; containers already handed to the engine stay as
    // they are.
    zelto::c_api::c_delegate_of(delegate)->browse = callback;
}

void zelto_delegate_set_stream_view_container_cb(zelto_delegate* delegate,
                                                 zelto_view_container_cb callback) noexcept {
    zelto::c_api::c_delegate_of(delegate)->stream = callback;
}

void zelto_delegate_set_event_handler_cb(zelto_delegate* delegate,
                                         zelto_event_cb callback) noexcept {
    zelto::c_api::c_delegate_of(delegate)->event = callback;
}

zelto_view_container* zelto_view_container_new(zelto_view_config_cb config,
                                               zelto_view_frame_cb frame,
                                               zelto_view_release_cb release, void* user) noexcept {
    try {
        // As with delegates, the handle is made from the base pointer. The host owns the container
        // and must keep whatever user points to alive for as long as callbacks can come.
        zelto::ViewContainer* container =
            std::make_unique<zelto::c_api::CViewContainer>(config, frame, release, user).release();
        return reinterpret_cast<zelto_view_container*>(container);
    } catch (...) {
        return nullptr;
    }
}

void zelto_view_container_free(zelto_view_container* container) noexcept {
    // This does not run the host's release callback, which is called only through release(). A
    // null handle is ignored.
    delete reinterpret_cast<zelto::ViewContainer*>(container);
}

}  // extern "C"
