// The forms' design font: the family "Webdings" stands in for the program's
// faces until the owner applies them, keeping the point size as the pixel
// size of its own face.
#pragma once

#include <QFont>
#include <QString>
#include <QWidget>
#include <optional>

namespace shell {

// What a form sets on top of the family; what stays unset is inherited.
struct FontLook {
    std::optional<bool> bold{};
    std::optional<bool> kerning{};
    std::optional<bool> strikeOut{};
};

// The family alone with `pointSize` 0, else with that point size.
inline QFont designFont(int pointSize = 0, const FontLook& look = {}) {
    QFont font;
    font.setFamilies({QStringLiteral("Webdings")});
    if (pointSize > 0) {
        font.setPointSize(pointSize);
    }
    if (look.bold) {
        font.setBold(*look.bold);
    }
    if (look.kerning) {
        font.setKerning(*look.kerning);
    }
    if (look.strikeOut) {
        font.setStrikeOut(*look.strikeOut);
    }
    return font;
}

// Gives `widget` the design family, keeping the rest of the font it has.
inline void setDesignFamily(QWidget* widget) {
    QFont font = widget->font();
    font.setFamily(QStringLiteral("Webdings"));
    widget->setFont(font);
}

}  // namespace shell
