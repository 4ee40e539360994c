#include "app/qt_loop/qt_event_loop_delegate.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/runtime/event_loop/queued_task.h"
#include "engine/runtime/event_loop/socket_watcher.h"
#include "engine/runtime/event_loop/timer.h"

namespace app::event_loop {
namespace {

const int kTaskEventType = QEvent::registerEventType();

// One engine timer as a QTimer. The engine deletes the handler from inside
// forwardTimeout when a single-shot timer expires (Timer::timeout stops it
// first), so nothing may touch the handler after that call.
class TimerHandler final : public zelto::TaskHandle, public QObject {
public:
    explicit TimerHandler(zelto::Timer* timer) : timer_(timer) {
        QObject::connect(&qtimer_, &QTimer::timeout, this, &TimerHandler::forwardTimeout);
        qtimer_.setInterval(qtTimerInterval(timer->interval()));
        qtimer_.setSingleShot(timer->isSingleShot());
        qtimer_.start();
    }

    void cancel() override {
        qtimer_.stop();
        QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    }

private:
    void forwardTimeout() { timer_->timeout(); }

    QTimer qtimer_;
    zelto::Timer* timer_;
};

// One notifier per watched condition; each reports its own bit, never a
// combination. The watcher may stop the watch from its callback, which
// deletes the emitting notifier: QSocketNotifier allows that.
class SocketHandler final : public zelto::TaskHandle {
public:
    SocketHandler(zelto::SocketWatcher* watcher, int events) {
        static constexpr std::pair<int, QSocketNotifier::Type> kConditions[] = {
            {zelto::SocketWatcher::Readable, QSocketNotifier::Read},
            {zelto::SocketWatcher::Writable, QSocketNotifier::Write},
            {zelto::SocketWatcher::Error, QSocketNotifier::Exception},
        };
        const qintptr handle = watcher->nativeHandle();
        for (const auto& [bit, type] : kConditions) {
            if ((events & bit) == 0) {
                continue;
            }
            auto notifier = std::make_unique<QSocketNotifier>(handle, type);
            QSocketNotifier* raw = notifier.get();
            QObject::connect(
                raw, &QSocketNotifier::activated, raw,
                [watcher](QSocketDescriptor, QSocketNotifier::Type fired) {
                    watcher->onEvents(bitOf(fired));
                },
                Qt::DirectConnection);
            notifiers_.push_back(std::move(notifier));
        }
    }

    void cancel() override { notifiers_.clear(); }

    std::size_t notifierCount() const { return notifiers_.size(); }

    static int bitOf(QSocketNotifier::Type type) {
        switch (type) {
            case QSocketNotifier::Read:
                return zelto::SocketWatcher::Readable;
            case QSocketNotifier::Write:
                return zelto::SocketWatcher::Writable;
            case QSocketNotifier::Exception:
                return zelto::SocketWatcher::Error;
        }
        return 0;
    }

private:
    std::vector<std::unique_ptr<QSocketNotifier>> notifiers_;
};

// Shared by a posted task's handle and its event. The task pointer is null
// once the handle was cancelled. The mutex is held while the task runs, so a
// cancel from another thread waits for the run to end; it is recursive
// because the running task cancels its own handle on the GUI thread.
struct TaskData {
    explicit TaskData(zelto::QueuedTask* queued) : task(queued) {}
    std::recursive_mutex mutex;
    zelto::QueuedTask* task;
};

class QueuedTaskHandle final : public zelto::TaskHandle {
public:
    explicit QueuedTaskHandle(std::shared_ptr<TaskData> data) : data_(std::move(data)) {}

    void cancel() override {
        const std::shared_ptr<TaskData> data = std::move(data_);
        if (!data) {
            return;
        }
        const std::lock_guard lock(data->mutex);
        data->task = nullptr;
    }

private:
    std::shared_ptr<TaskData> data_;
};

// Qt owns a posted event and destroys it after delivery, or with the
// receiver; either way its share of the task state goes with it.
class TaskEvent final : public QEvent {
public:
    explicit TaskEvent(std::shared_ptr<TaskData> data)
        : QEvent(static_cast<QEvent::Type>(kTaskEventType)), data_(std::move(data)) {}

    TaskData& data() const { return *data_; }

private:
    std::shared_ptr<TaskData> data_;
};

}  // namespace

int taskEventType() {
    return kTaskEventType;
}

int qtTimerInterval(std::chrono::milliseconds interval) {
    constexpr std::chrono::milliseconds::rep kLongest = std::numeric_limits<int>::max();
    return static_cast<int>(
        std::clamp<std::chrono::milliseconds::rep>(interval.count(), 0, kLongest));
}

QtEventLoopDelegate::QtEventLoopDelegate() = default;

QtEventLoopDelegate::~QtEventLoopDelegate() = default;

std::unique_ptr<zelto::TaskHandle> QtEventLoopDelegate::createSocketWatcher(
    zelto::SocketWatcher* watcher) {
    return std::make_unique<SocketHandler>(watcher, watcher->events());
}

std::unique_ptr<zelto::TaskHandle> QtEventLoopDelegate::createTimer(zelto::Timer* timer) {
    return std::make_unique<TimerHandler>(timer);
}

std::unique_ptr<zelto::TaskHandle> QtEventLoopDelegate::postTask(zelto::QueuedTask* task) {
    auto data = std::make_shared<TaskData>(task);
    auto event = std::make_unique<TaskEvent>(data);
    QCoreApplication::postEvent(this, event.release(), Qt::NormalEventPriority);
    return std::make_unique<QueuedTaskHandle>(std::move(data));
}

bool QtEventLoopDelegate::event(QEvent* event) {
    if (event->type() != kTaskEventType) {
        return QObject::event(event);
    }
    TaskData& data = static_cast<TaskEvent*>(event)->data();
    const std::lock_guard lock(data.mutex);
    if (data.task != nullptr) {
        data.task->run();
    }
    return true;
}

}  // namespace app::event_loop
