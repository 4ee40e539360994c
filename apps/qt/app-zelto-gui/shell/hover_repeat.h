// Pointer entries reach the bars by element name, often several per move (a
// widget and its children are entered one after the other). The bars drop an
// entry on the element they accepted last when it comes less than 300 ms
// after it.
#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

namespace shell {

inline constexpr qint64 hoverRepeatMs = 300;

// True when `name` is `lastName` and fewer than 300 ms passed from `lastTime`
// to `now` (300 ms exactly is a new entry).
inline bool isHoverRepeat(const QString& lastName, const QDateTime& lastTime, const QString& name,
                          const QDateTime& now) {
    return name == lastName && lastTime.msecsTo(now) < hoverRepeatMs;
}

// Where a bar reads the time of an entry; tests give their own.
using HoverClock = std::function<QDateTime()>;

inline HoverClock systemHoverClock() {
    return [] { return QDateTime::currentDateTime(); };
}

}  // namespace shell
