// RootMenuTop: the top bar (title, version, root-menu button, the test's
// progress icons, the history tabs). This is the part the core calls; the
// bar's form comes with the shell.
#pragma once

#include <QString>
#include <QWidget>

#include "shell/call_record.h"

namespace app {
class ApplicationController;
class MainWindow;
}  // namespace app

class RootMenuTop : public QWidget {
public:
    RootMenuTop(QWidget* parent, app::MainWindow* mainWindow,
                app::ApplicationController* controller);
    ~RootMenuTop() override;

    void setTitle(const QString& text);
    void setSubtitle(const QString& text);
    void setVersionText(const QString& text, const QString& styleSheet);
    void setMenuButtonState(const QString& state);
    void hideProgress();
    void resetProgressIcons();
    // The progress icons of a test type: 0 none, 4 speed, 5 browsing,
    // 6 streaming, 7 full.
    void setMode(int testType);
    void showTestEvent(unsigned code);
    void showHistoryTabs(bool show);
    void hoverChanged(const QString& name);
    // Selects the full history tab.
    void clicFull(bool checked);

    int mode() const { return mode_; }
    const QString& versionText() const { return versionText_; }
    bool historyTabsShown() const { return historyTabs_; }

    CallRecord record;

private:
    int mode_ = 0;
    QString versionText_;
    bool historyTabs_ = false;
};
