/*
 * Attributes paint cost to widgets by wrapping Qt's event delivery. ProfilingApplication::notify()
 * times each paint event and adds it to the profile's table under a text key, and
 * PaintProfile::print() later sorts that table into rows. Paints delivered while `on` is false
 * leave no trace, so it has to be set before the painting to be measured.
 */
#include "paint_profile.h"

#include <QPaintEvent>
#include <QWidget>
#include <algorithm>
#include <ranges>
#include <vector>

#include "process_cpu.h"

void PaintProfile::print(std::FILE* out, int rows) const {
    std::vector<std::pair<QString, Widget>> sorted(widgets_.keyValueBegin(),
                                                   widgets_.keyValueEnd());
    std::ranges::sort(sorted, [](const auto& a, const auto& b) {
        return a.second.nanoseconds > b.second.nanoseconds;
    });
    // The total and the widget count cover the whole table, including entries that `rows` cuts off
    // below.
    qint64 total = 0;
    for (const auto& [key, w] : sorted) {
        total += w.nanoseconds;
    }
    std::fprintf(out, "paint total_ms %.1f widgets %zu\n", total / 1e6, sorted.size());
    std::fprintf(out, "%9s %7s %9s %11s %7s  %s\n", "ms", "events", "us/event", "kpixels", "rects",
                 "widget");
    // add() counts an event whenever it creates an entry, so the divisions by `events` never meet
    // zero.
    for (const auto& [key, w] : sorted | std::views::take(rows)) {
        std::fprintf(out, "%9.1f %7lld %9.1f %11.1f %7.1f  %s\n", w.nanoseconds / 1e6,
                     static_cast<long long>(w.events), w.nanoseconds / 1e3 / w.events,
                     w.pixels / 1e3, static_cast<double>(w.rects) / w.events, qPrintable(key));
    }
}

bool ProfilingApplication::notify(QObject* receiver, QEvent* event) {
    if (!profile.on || event->type() != QEvent::Paint || !receiver->isWidgetType()) {
        return QApplication::notify(receiver, event);
    }
    const QRegion region = static_cast<QPaintEvent*>(event)->region();
    qint64 pixels = 0;
    for (const QRect& r : region) {
        pixels += static_cast<qint64>(r.width()) * r.height();
    }
    QString key = QString::fromLatin1(receiver->metaObject()->className());
    // The receiver's own name wins, then the nearest named ancestor's. Widgets that end up with
    // the same key share one entry.
    for (const QObject* o = receiver; o != nullptr; o = o->parent()) {
        if (!o->objectName().isEmpty()) {
            key += u' ' + o->objectName();
            break;
        }
    }
    // The thread's CPU time, not the wall's: on a loaded machine a paint
    // that was preempted would count the time it waited.
    const double before = threadCpuSeconds();
    // The key and region are taken before delivery, since a handler may delete the receiver.
    const bool handled = QApplication::notify(receiver, event);
    const auto spent = static_cast<qint64>((threadCpuSeconds() - before) * 1e9);
    profile.add(key, spent, pixels, region.rectCount());
    return handled;
}
