// AppFonts: the program's five fonts, from its own font resources. Sizes are
// never part of the set: a widget gets a copy of one of the fonts with its
// pixel size through AppFonts::applyFont, as a rule the point size its form
// gave it.
//
//     AppFonts::applyFont(label, AppFonts::instance()->regular(), 0);
//
// Icon glyphs sit in the private-use area from U+E000 up and are written in
// label texts as character references ("&#xe008;") with the icons() font.
#pragma once

#include <QFont>
#include <QString>

class QWidget;

namespace shell {

class AppFonts {
public:
    // The one set, built on the first call (from any thread) and kept until
    // the process ends.
    static AppFonts* instance();

    AppFonts(const AppFonts&) = delete;
    AppFonts& operator=(const AppFonts&) = delete;

    // Copies: callers size their copy, never the shared font.
    QFont icons() const { return icons_; }
    QFont light() const { return light_; }  // regular's family, weight 300
    QFont condensed() const { return condensed_; }
    QFont regular() const { return regular_; }
    QFont bold() const { return bold_; }  // regular's family, weight 700

    // Sets `font` on `widget` at `pixelSize` (truncated to whole pixels). A
    // size of 0 means the point size of the widget's current font, read as
    // pixels. Nothing changes when the size is negative or not a number, or
    // is 0 while the widget's font has no point size.
    static void applyFont(QWidget* widget, QFont font, double pixelSize);

    // The first family of the font file `path` (a resource or a file), after
    // registering it with the application; the default family when it cannot
    // be registered or holds no family.
    static QString registerFamily(const QString& path);

private:
    AppFonts();

    QFont icons_;
    QFont light_;
    QFont condensed_;
    QFont regular_;
    QFont bold_;
};

}  // namespace shell
