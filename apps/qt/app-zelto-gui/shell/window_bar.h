// WindowBar: what the top and the bottom bar of the main window share. Both
// act on the main window and the controller (either may be null: the shots
// build the bars alone), take pointer entries by element name, dropping one
// that repeats the entry accepted last (shell::isHoverRepeat). GUI thread only.
#pragma once

#include <QDateTime>
#include <QString>
#include <QWidget>

#include "shell/hover_repeat.h"

namespace app {
class ApplicationController;
class MainWindow;
}  // namespace app

class WindowBar : public QWidget {
public:
    // Tests time the entries (and the top bar's cancels) with a clock of
    // their own.
    void setClock(shell::HoverClock clock) { clock_ = std::move(clock); }

protected:
    // A bar named `objectName`, 1000 px wide and `height` high.
    WindowBar(QWidget* parent, app::MainWindow* mainWindow, app::ApplicationController* controller,
              const char* objectName, int height);

    QDateTime currentTime() const { return clock_(); }
    // Whether an entry on `name` at `now` repeats the one accepted last.
    bool isHoverRepeat(const QString& name, const QDateTime& now) const {
        return shell::isHoverRepeat(lastHoverName_, lastHoverTime_, name, now);
    }
    void rememberHover(const QString& name, const QDateTime& now) {
        lastHoverName_ = name;
        lastHoverTime_ = now;
    }

    app::MainWindow* const mainWindow_;
    app::ApplicationController* const controller_;
    shell::HoverClock clock_ = shell::systemHoverClock();
    // The entry accepted last.
    QString lastHoverName_;
    QDateTime lastHoverTime_;
};
