// app::event_loop::QtEventLoopDelegate: the engine's event loop on the GUI
// thread's Qt loop. Engine timers become QTimers, socket watches one
// QSocketNotifier per watched condition, and posted tasks a QEvent delivered to
// this object, so every engine callback runs on the GUI thread.
//
// Create it on the GUI thread before the engine starts and keep it until the
// engine no longer uses it; destroying it drops the task events still queued
// (their tasks never run).
#pragma once

#include <QObject>
#include <chrono>
#include <memory>

#include "engine/runtime/event_loop/event_loop_delegate.h"

class QEvent;

namespace app::event_loop {

class QtEventLoopDelegate final : public zelto::EventLoopDelegate, public QObject {
public:
    QtEventLoopDelegate();
    QtEventLoopDelegate(const QtEventLoopDelegate&) = delete;
    QtEventLoopDelegate& operator=(const QtEventLoopDelegate&) = delete;
    ~QtEventLoopDelegate() override;

    // GUI thread only.
    std::unique_ptr<zelto::TaskHandle> createSocketWatcher(zelto::SocketWatcher* watcher) override;
    std::unique_ptr<zelto::TaskHandle> createTimer(zelto::Timer* timer) override;
    // Any thread.
    std::unique_ptr<zelto::TaskHandle> postTask(zelto::QueuedTask* task) override;

protected:
    bool event(QEvent* event) override;
};

// The QEvent type of posted tasks, registered once when the program loads.
int taskEventType();

// An engine timer's interval as QTimer takes it: held to 0..INT_MAX ms. A
// plain cast would wrap a long interval into a short or negative one (and
// Qt refuses to start a timer with a negative interval).
int qtTimerInterval(std::chrono::milliseconds interval);

}  // namespace app::event_loop
