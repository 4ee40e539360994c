#include "shell/style/app_fonts.h"

#include <QFontDatabase>
#include <QStringList>
#include <QWidget>
#include <limits>

namespace shell {

AppFonts* AppFonts::instance() {
    // Never freed: widgets may hold the fonts until the process ends.
    static AppFonts* const fonts = new AppFonts();
    return fonts;
}

AppFonts::AppFonts()
    : icons_(registerFamily(QStringLiteral(":/src/zelto.ttf"))),
      condensed_(registerFamily(QStringLiteral(":/src/RobotoCondensed-Regular.ttf"))),
      regular_(registerFamily(QStringLiteral(":/src/Roboto-Regular.ttf"))) {
    bold_ = regular_;
    bold_.setWeight(QFont::Bold);
    light_ = regular_;
    light_.setWeight(QFont::Light);
}

QString AppFonts::registerFamily(const QString& path) {
    const int id = QFontDatabase::addApplicationFont(path);
    const QStringList families =
        id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QFont().family() : families.first();
}

void AppFonts::applyFont(QWidget* widget, QFont font, double pixelSize) {
    if (widget == nullptr) {
        return;
    }
    if (pixelSize == 0) {
        pixelSize = widget->font().pointSizeF();
    }
    // Also false for NaN and for a font sized in pixels (point size -1); a
    // size below one whole pixel would be refused by QFont.
    if (!(pixelSize >= 1) || pixelSize > std::numeric_limits<int>::max()) {
        return;
    }
    font.setPixelSize(static_cast<int>(pixelSize));
    widget->setFont(font);
}

}  // namespace shell
