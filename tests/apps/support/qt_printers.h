// How gtest shows Qt texts and the program's named values in failure messages.
#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

#include "app/window/page_code.h"
#include "shell/overlay_mode.h"

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '{';
    for (qsizetype i = 0; i < list.size(); ++i) {
        *out << (i == 0 ? "" : ", ") << '"' << list[i].toStdString() << '"';
    }
    *out << '}';
}

// The overlay's mode by its number, in a failed expectation.
inline std::ostream& operator<<(std::ostream& out, OverlayMode mode) {
    return out << static_cast<int>(mode);
}

namespace app {

// A page code by its number.
inline std::ostream& operator<<(std::ostream& out, PageCode code) {
    return out << static_cast<int>(code);
}

}  // namespace app
