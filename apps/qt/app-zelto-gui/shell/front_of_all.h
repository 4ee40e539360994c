// FrontOfAll: the overlay the program lays over its main window for whatever
// interrupts the page: messages, the error screen, the start-up screen, the
// busy loader, toasts, the consent panel, a message over a live view. It also
// carries the self-update: the new-version offer, the installer download
// with its progress (through the application controller) and the start of
// the installer.
//
// It draws nothing itself: its form (front_of_all_form.h) lives on the
// container the main window gives it (ZONE_FrontOfAll), shown at (0, 0)
// while a panel is open and hidden at (1000, 0) when closed.
//
// The panels it shows are the modes of OverlayMode (overlay_mode.h).
// While a panel is open a new one replaces it only over the start-up
// progress, the busy loader and the live-view message;
// any other request is dropped until the panel closes.
//
// Without a main window or controller (the shots) the panels show, but
// nothing they would ask of them happens. GUI thread only.
#pragma once

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QtGlobal>

#include "shell/front_of_all_form.h"
#include "shell/overlay_mode.h"

class GDPRask;
class QNetworkReply;
class tweenAnimation;

namespace app {
class ApplicationController;
class MainWindow;
}  // namespace app

class FrontOfAll : public QWidget {
    Q_OBJECT

public:
    FrontOfAll(QWidget* container, app::MainWindow* mainWindow,
               app::ApplicationController* controller);
    ~FrontOfAll() override;

    // Opens, replaces or closes (Closed) a panel. `text` is rich text (for
    // the consent panel, "true" asks for a consent update); `returnFlag` becomes
    // returnAfterClose: when the panel closes, the page or start-up step
    // that waits goes on. `plain` changes nothing shown.
    void showPanel(OverlayMode mode, const QString& text, bool returnFlag = false,
                   bool plain = false);
    // Puts the action button on the open panel: 0 offers the new version's
    // download, 560 (a failed download) retries it, 130 (the engine
    // stopped) shows no button; 100 and 500 (the engine's start or the
    // start-up chain failed) retry the start while the controller can retry
    // it, else close the panel; any other code closes the panel.
    void setActionButton(int code);

    // The mode shown now (Closed when closed) and the text of the last
    // request taken.
    OverlayMode mode() const { return shown_ ? currentMode_ : OverlayMode::Closed; }
    const QString& text() const { return text_; }
    bool returnAfterClose() const { return returnAfterClose_; }
    // The container is shown (a panel is open).
    bool panelVisible() const;
    // The widgets it lays on its container.
    const shell::FrontOfAllForm& form() const { return form_; }
    // A toast's slides while they run (none before and after them), and the
    // timer of its rest between them.
    const tweenAnimation* toastSlideIn() const;
    const tweenAnimation* toastSlideOut() const;
    const QTimer& toastRestTimer() const { return toastTimer_; }

    // The consent panel, made for the first consent request and kept; null
    // before.
    GDPRask* gdprPanel = nullptr;

public slots:
    // The cross, the action button in its closing role and a click on a
    // message box. During an installer download it cancels the download
    // (the offer comes back); otherwise it closes the panel, first going
    // on with what waits when returnAfterClose is set.
    void closeFrontOfAll(bool x);
    void closeFrontOfAll();
    // Starts the downloaded installer; the program ends (the main window's
    // close path) only when it started, else the retry offer shows.
    void launchUpdate(bool x);
    void launchUpdate();
    void loadNewVersion(bool x);
    void loadNewVersion();
    // Restarts the bar's endless pulse.
    void loopHLoader();
    void toastOpened();
    void toastToClose();
    void kill(bool is);
    void kill();
    // Ends a toast (or whatever panel is open) at once.
    void toastClosed();
    void progressBarUpdate(qlonglong bytesReceived, qlonglong bytesTotal);
    // The installer has arrived: the action button installs it.
    void replyFinishedUpdate(QNetworkReply* reply);

private:
    QRect messageRect() const;
    QRect messageRectWithBar() const;
    QString translate(const QString& key) const;
    // Upper-cased and elided to the button's width.
    void setActionText(const QString& text);

    // The steps of showPanel after the mode's own placement.
    void showPicture();
    void showGlyph();
    void finishPanel(OverlayMode mode, const QString& text);
    void showCross(OverlayMode mode);
    void hideCross();
    // A live-view message moves and restyles ZONE_frontOfAll and turns the glyph red;
    // every other panel puts them back as the form has them.
    void placeOverLiveView();
    void restoreWholeWindow();
    void stopToastSlides();
    void resumeAfterPanel();
    // The action button of a failed start: the panel closes and the start
    // runs again.
    void retryStartup();

    QWidget* container_;
    shell::FrontOfAllForm form_;
    QPointer<app::MainWindow> mainWindow_;
    QPointer<app::ApplicationController> controller_;
    QPointer<tweenAnimation> toastOpenAnimation_;
    QPointer<tweenAnimation> toastCloseAnimation_;
    QTimer toastTimer_;
    bool shown_ = false;
    bool returnAfterClose_ = false;
    OverlayMode currentMode_ = OverlayMode::Closed;
    int messageX_ = 0;
    int messageWidth_ = 0;
    QString text_;
};
