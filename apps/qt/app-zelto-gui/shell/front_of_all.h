// FrontOfAll: the overlay laid over the main window for whatever interrupts
// the page: messages, the error screen, the start-up screen, the busy loader,
// toasts, the consent panel. It works on the container the main window gives
// it (ZONE_FrontOfAll): shown at (0, 0) while a panel is open, hidden at
// (1000, 0) when closed.
//
// Modes of showPanel: 0 close, 1 message box, 2 panel below the top bar,
// 3 full-window error, 4 start-up progress, 5 toast, 6 busy loader,
// 7 consent panel, 8 message over a live view.
//
// This is the part the core calls; the panels' looks come with the shell.
#pragma once

#include <QString>
#include <QWidget>
#include <QtGlobal>

#include "shell/call_record.h"

class GDPRask;
class QNetworkReply;

namespace app {
class ApplicationController;
class MainWindow;
}  // namespace app

class FrontOfAll : public QWidget {
public:
    FrontOfAll(QWidget* container, app::MainWindow* mainWindow,
               app::ApplicationController* controller);
    ~FrontOfAll() override;

    // Opens, replaces or closes (mode 0) a panel; `text` is rich text, the
    // return flag becomes returnAfterClose.
    void showPanel(int mode, const QString& text, bool returnFlag = false, bool plain = false);
    // The action button of the open panel: 0 download the new version, 560
    // retry the download, any other code closes the panel.
    void setActionButton(int code);
    // showPanel(0, "from FrontOfAll::kill").
    void kill();
    // Ends a toast at once.
    void toastClosed();
    void progressBarUpdate(qlonglong bytesReceived, qlonglong bytesTotal);
    void replyFinishedUpdate(QNetworkReply* reply);

    // The mode shown now (0 when closed), its text and action button.
    int mode() const { return mode_; }
    const QString& text() const { return text_; }
    int actionButton() const { return actionButton_; }
    bool returnAfterClose() const { return returnAfterClose_; }
    // The container is shown (a panel is open).
    bool panelVisible() const;

    // The consent panel, made for the first consent request; null before.
    GDPRask* gdprPanel = nullptr;

    CallRecord record;

private:
    QWidget* container_;
    app::MainWindow* mainWindow_;
    app::ApplicationController* controller_;
    int mode_ = 0;
    QString text_;
    int actionButton_ = -1;
    bool returnAfterClose_ = false;
};
