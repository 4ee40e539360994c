// The bars and the root menu look their texts up through the main window
// (MainWindow::translateKey). Built without one (the shots), they ask the
// installed translators of the "MainWindow" context directly.
#pragma once

#include <QString>

namespace app {
class MainWindow;
}

namespace shell {

QString translatedKey(app::MainWindow* window, const QString& key);

}  // namespace shell
