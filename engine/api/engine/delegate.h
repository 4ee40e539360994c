// zelto::Delegate: what the host implements to hear from the engine. The
// engine calls it on its loop thread, inside the engine call that caused the
// event, for the events meant for the host and when a test needs a view.
// Host code must not throw into the engine: an exception coming out of any
// of these calls ends the process.
//
// The host owns its delegate. Destroying it makes the engine forget it
// (Engine::delegate() then returns null), so no call reaches a dead object.
#pragma once

#include <memory>

#include "engine/api/engine/view_container.h"
#include "engine/api/event_type.h"
#include "engine/api/export.h"

namespace zelto {

namespace pimpl {
struct Delegate;
class Engine;
}  // namespace pimpl

class ZELTO_EXPORT Delegate {
public:
    Delegate();
    Delegate(const Delegate&) = delete;
    Delegate& operator=(const Delegate&) = delete;
    virtual ~Delegate();

    // A view for the browsing test, or null to run it without one. The
    // engine calls release() on it when done.
    virtual ViewContainer* createBrowseViewContainer(unsigned width, unsigned height) = 0;
    // The same for the streaming test.
    virtual ViewContainer* createStreamViewContainer(unsigned width, unsigned height) = 0;
    // An engine event (its public code: every critical error arrives as
    // ZeltoEventEngineCriticalError, see Engine::errorCode).
    virtual void onEvent(EventType code) = 0;

private:
    friend class pimpl::Engine;
    std::unique_ptr<pimpl::Delegate> d_;
};

}  // namespace zelto
