// browser::injection::executeScript: runs a script in the page of a browser
// run and waits, on the owner's loop, for its answer.
//
// A script run is posted to the browser thread, which calls
// Browser::execute_javascript; the answer comes back on the browser thread
// and reaches the waiting coroutine through the run's latch. A run that ended
// without its answer (time-out, interrupt, page reload) is marked finished
// and stays in its owner's list until the owner is destroyed, so that a late
// answer still finds it, sees the mark and is dropped. The finished mark is
// the only field both threads touch besides the latch.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <expected>
#include <list>
#include <memory>
#include <string>

#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/async_latch.h"
#include "engine/runtime/async/task.h"

namespace zelto {
class EventLoopDelegate;
}
namespace browser {
class BrowserListenerBase;
}

namespace browser::injection {

// Why an injection run or a script run gave no answer (what callers receive
// and log, as a number).
enum class Error : std::uint32_t {
    PageLoadFailed = 0,
    HttpError = 1,
    BrowserNotStarted = 2,
    PlaceholderFailed = 3,
    ScriptFailed = 4,
    WaitTimeout = 5,
    Interrupted = 6,
    PageReloaded = 7,
    NoResult = 8,
};

// One script run handed to the browser thread.
struct PendingScript {
    PendingScript(zelto::EventLoopDelegate& loop, utils::event_loop::AsyncContext* owner,
                  BrowserListenerBase& browser, std::string text)
        : answer(loop, owner), listener(&browser), script(std::move(text)) {}

    utils::event_loop::AsyncLatch<std::string> answer;
    BrowserListenerBase* listener;
    std::string script;
    std::atomic<bool> finished{false};
};

// The scope of a series of script runs: their parent context, the loop their
// answers arrive on, and the runs that may still be answered. Destroy it only
// after the browser run's BrowserSession::stop.
class ScriptOwner : public utils::event_loop::AsyncContext {
public:
    ScriptOwner(zelto::EventLoopDelegate& loop, utils::event_loop::AsyncContext* parent)
        : AsyncContext(parent), loop_(&loop) {}

    zelto::EventLoopDelegate& loop() const { return *loop_; }
    std::list<std::unique_ptr<PendingScript>>& pendingScripts() { return pending_; }

private:
    zelto::EventLoopDelegate* loop_;
    std::list<std::unique_ptr<PendingScript>> pending_;
};

// Runs `script` in `browser`'s page and yields its answer, or after `timeout`
// (or when no browser is attached) ScriptFailed; a wait ended by reason 1
// gives Interrupted, by reason 4 PageReloaded. On the owner's loop thread.
utils::async::Task<std::expected<std::string, Error>> executeScript(
    ScriptOwner& owner, std::string script, BrowserListenerBase& browser,
    std::chrono::milliseconds timeout);

}  // namespace browser::injection
