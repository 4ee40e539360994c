/*
 * Turns a key into display text; without a window, an unknown key comes back as the key itself.
 */
#include "shell/translated_key.h"

#include <QCoreApplication>

#include "app/window/main_window.h"

namespace shell {

QString translatedKey(app::MainWindow* window, const QString& key) {
    if (window != nullptr) {
        return window->translateKey(key);
    }
    return QCoreApplication::translate("MainWindow", key.toUtf8().constData());
}

}  // namespace shell
