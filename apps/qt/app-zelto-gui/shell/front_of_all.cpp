/*
 * Runs the overlay as a small state machine over one set of widgets: showPanel() takes a mode,
 * drops or accepts the request, lays the form out for that mode and leaves the cross and
 * background to finishPanel(). The flags shown_, currentMode_ and returnAfterClose_ carry the
 * state between calls, the last telling the closing paths whether a waiting page or start-up step
 * must go on. setActionButton() comes after showPanel(), which hides the button. A toast goes from
 * slide to rest timer to slide through signals, and the update steps reuse the action button by
 * swapping the slot its click reaches.
 */
#include "shell/front_of_all.h"

#include <QFontMetrics>

#include "account/gdpr_ask.h"
#include "app/controller/application_controller.h"
#include "app/web_service/models.h"
#include "app/web_service/web_service_controller_app.h"
#include "app/window/main_window.h"
#include "app/window/window_objects.h"
#include "engine/api/event_type.h"
#include "shell/front_of_all_layout.h"
#include "shell/loader.h"
#include "shell/motion.h"
#include "shell/progress_bar.h"
#include "shell/root_menu_top.h"
#include "shell/style/palette.h"
#include "shell/style/style_sheets.h"
#include "shell/translated_key.h"

namespace {

using app::ApplicationController;

// Without the bar the message spans y 370 to 441; with it, y 350 to 401, so its bottom edge rises
// by 40 pixels while the bar shows.
constexpr int kMessageY = 370;
constexpr int kMessageHeight = 71;
constexpr int kMessageYWithBar = 350;
constexpr int kMessageHeightWithBar = 51;
constexpr int kToastRestMs = 3000;

// The button's text elided at the right to its width times `factor`.
void setElidedButtonText(QPushButton* button, const QString& text, float factor) {
    // The width is the button's current one, truncated to whole pixels, so the button must have
    // its final size and font before this runs: 150 pixels at a factor of 0.5 leave 75 for the
    // text.
    const int width = static_cast<int>(static_cast<float>(button->width()) * factor);
    button->setText(QFontMetrics(button->font()).elidedText(text, Qt::ElideRight, width));
}

// The menu entry that brings back the page of `code` after a panel; the
// test pages and the results follow the test type last asked for.
QString pageToResume(app::PageCode code, ApplicationController::cliType testType) {
    using enum app::PageCode;
    // The five test and result pages share one answer, because the test type and not the page
    // names the entry: Results after a Stream test gives "stream". An empty string means that
    // there is no entry to open, and the caller then opens none.
    switch (code) {
        case Speed:
        case Browse:
        case Streaming:
        case FullResults:
        case Results:
            switch (testType) {
                case ApplicationController::Full:
                    return "full";
                case ApplicationController::Speed:
                    return "speed";
                case ApplicationController::Browse:
                    return "browse";
                case ApplicationController::Stream:
                    return "stream";
                default:
                    return {};
            }
        case History:
            return "history";
        case Account:
            return "account";
        case About:
            return "infos";
        case Settings:
            return "parameters";
        default:
            return {};
    }
}

}  // namespace

FrontOfAll::FrontOfAll(QWidget* container, app::MainWindow* mainWindow,
                       ApplicationController* controller)
    : QWidget(container),
      container_(container),
      form_(shell::setUpFrontOfAllForm(container)),
      mainWindow_(mainWindow),
      controller_(controller) {
    // The overlay draws nothing of its own; its form is the container's.
    hide();
    // A container destroyed mid-slide stops the slide, which reports its
    // end while the main window is half destroyed: the slides are dropped
    // first (this connection comes before any slide's own).
    connect(container, &QObject::destroyed, this, &FrontOfAll::stopToastSlides);
    // The slot exists with and without a bool, so qOverload has to pick one; clicked(bool) matches
    // the first.
    connect(form_.cross, &QPushButton::clicked, this,
            qOverload<bool>(&FrontOfAll::closeFrontOfAll));
    // Kept from the form as it was built, since panels move the message later (a toast puts it at
    // x 250, 500 wide) and messageRect() must be able to bring the original column back.
    messageX_ = form_.message->x();
    messageWidth_ = form_.message->width();
    // One shot for each toast: toastOpened() starts the rest and its end begins the slide out.
    toastTimer_.setSingleShot(true);
    toastTimer_.setInterval(kToastRestMs);
    connect(&toastTimer_, &QTimer::timeout, this, &FrontOfAll::toastToClose);
}

FrontOfAll::~FrontOfAll() {
    // A slide still running must not report its end to an overlay that is being destroyed.
    stopToastSlides();
}

bool FrontOfAll::panelVisible() const {
    // isHidden() reads the container's own state, so a panel counts as open even while the main
    // window is not on screen; isVisible() would depend on the parents too.
    return !container_->isHidden();
}

const tweenAnimation* FrontOfAll::toastSlideIn() const {
    // The QPointer turns null by itself once the slide is deleted, so callers must expect null and
    // not keep the pointer.
    return toastOpenAnimation_.data();
}

const tweenAnimation* FrontOfAll::toastSlideOut() const {
    return toastCloseAnimation_.data();
}

QRect FrontOfAll::messageRect() const {
    return {messageX_, kMessageY, messageWidth_, kMessageHeight};
}

QRect FrontOfAll::messageRectWithBar() const {
    return {messageX_, kMessageYWithBar, messageWidth_, kMessageHeightWithBar};
}

QString FrontOfAll::translate(const QString& key) const {
    return shell::translatedKey(mainWindow_, key);
}

void FrontOfAll::setActionText(const QString& text) {
    // Upper-cased before it is elided, because capitals are usually wider and the cut must fit the
    // text that is shown.
    setElidedButtonText(form_.action, text.toUpper(), 1.0f);
}

// Panels ---------------------------------------------------------------------

void FrontOfAll::showPanel(OverlayMode mode, const QString& text, bool returnFlag, bool) {
    // A rest timer left over from a toast would otherwise slide the next panel out of the window.
    toastTimer_.stop();
    form_.percentage->hide();
    if (mainWindow_) {
        mainWindow_->hideLoader();
    }
    form_.action->hide();
    setActionText(translate("Retry"));

    const bool closing = mode == OverlayMode::Closed;
    // The mode that is open decides, not the one asked for: a toast asked for over a message box
    // is dropped, and the mode, text and return flag of the message box stay. A Closed request
    // always passes.
    if (shown_ && !closing && !shell::replacesOpenPanel(currentMode_)) {
        return;
    }
    // Closing leaves the last mode in currentMode_; mode() looks at shown_ first and so still
    // answers Closed.
    if (!closing) {
        currentMode_ = mode;
    }
    // A Closed request overwrites both as well. With the default flag it clears returnAfterClose_,
    // so whoever needs the flag must read it before closing.
    returnAfterClose_ = returnFlag;
    text_ = text;

    if (closing) {
        if (shown_) {
            shown_ = false;
            // A toast's slide must not drag the container back afterwards.
            stopToastSlides();
            container_->hide();
            // Parked just past the right edge of the 1000-pixel-wide window. If no panel was open,
            // the container is not touched at all.
            container_->move(1000, 0);
            form_.loader->stop(false);
        }
        return;
    }

    shown_ = true;
    container_->move(0, 0);
    container_->show();
    form_.message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    form_.message->setGeometry(form_.bar->isHidden() ? messageRect() : messageRectWithBar());
    form_.message->setText(text);
    if (mainWindow_) {
        mainWindow_->raiseZone(mode == OverlayMode::FullWindowError ||
                               mode == OverlayMode::StartUpProgress ||
                               mode == OverlayMode::Consent);
    }
    // Closing does not undo the live-view placement, so the next panel of another kind does it
    // here, before its own layout.
    if (mode != OverlayMode::LiveViewMessage) {
        restoreWholeWindow();
    }

    if (mode == OverlayMode::StartUpProgress) {
        // During an installer download the bar already shows the download's direction and
        // fraction, and resetting it would lose them. Otherwise it starts the centred pulse from
        // zero.
        if (!controller_ || !controller_->updateDownloading) {
            form_.bar->setDirection("Center");
            form_.bar->setPourcent(0, true);
        }
        form_.bar->show();
        form_.message->setGeometry(messageRectWithBar());
        form_.background->setStyleSheet(shell::styleBackgroundLight);
        showPicture();
        finishPanel(mode, text);
        return;
    }

    // From here on the bar is hidden for every mode, so the message gets back the taller
    // rectangle, and each branch below may then move it again.
    form_.message->setGeometry(messageRect());
    form_.bar->hide();
    if (mode == OverlayMode::LiveViewMessage) {
        placeOverLiveView();
        showGlyph();
        finishPanel(mode, text);
        return;
    }
    if (mode == OverlayMode::Toast) {
        form_.background->setStyleSheet(shell::styleBackdropDim);
        form_.message->setStyleSheet(shell::styleTextLight);
        form_.logo->move(100, 10);
        form_.message->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        form_.message->setGeometry(250, 10, 500, 130);
        form_.alpha->hide();
        form_.background->setGeometry(shell::panelBackgroundRect(mode));
        // From just below the window up onto the bottom bar.
        container_->move(0, 680);
        // The target is the container's top edge: a toast kToastHeight high comes to rest with its
        // bottom at y 630, 50 pixels above the window's lower edge at 680.
        auto* slide =
            new tweenAnimation(container_, 0, 630 - shell::kToastHeight, shell::durationPanelSlide);
        toastOpenAnimation_ = slide;
        connect(slide, &tweenAnimation::displacementFinished, this, &FrontOfAll::toastOpened);
        showGlyph();
        finishPanel(mode, text);
        return;
    }

    form_.background->setStyleSheet(shell::styleBackgroundLight);
    form_.message->setStyleSheet(shell::styleTextDark);
    form_.logo->move(form_.picture->pos());
    form_.message->setAlignment(Qt::AlignHCenter);
    form_.message->setGeometry(235, 367, 531, 181);
    form_.alpha->show();
    form_.background->setGeometry(shell::panelBackgroundRect(mode));
    // The order of the calls sets the stacking among siblings: alpha, lowered last, ends beneath
    // the background, and the logo, raised last, ends above the message.
    form_.background->lower();
    form_.alpha->lower();
    form_.message->raise();
    form_.logo->raise();
    // Returns before showPicture() and showGlyph(), since either of them would stop the loader
    // just started.
    if (mode == OverlayMode::BusyLoader) {
        form_.picture->hide();
        form_.logo->hide();
        form_.loader->start(shell::colorDark);
        form_.encapsuler->hide();
        form_.background->hide();
        hideCross();
        return;
    }
    if (mode == OverlayMode::MessageBox || mode == OverlayMode::FullWindowError) {
        showGlyph();
    } else {
        showPicture();
    }
    finishPanel(mode, text);
}

void FrontOfAll::placeOverLiveView() {
    const app::WindowObjects& objects = app::windowObjects();
    // The area depends on which of the streaming and browse pages exist at this moment. The logo
    // and the message are then placed from its size alone, so their coordinates are relative to
    // the zone.
    const QRect zone =
        shell::liveViewZone(!objects.streamingPage.isNull(), !objects.browsePage.isNull());
    form_.zone->setStyleSheet(shell::styleBackgroundLight);
    form_.zone->setGeometry(zone);
    form_.logo->setStyleSheet(shell::styleTextRed);
    form_.logo->move(shell::liveViewLogoPosition(zone.size(), form_.logo->size()));
    form_.message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    form_.message->setStyleSheet(shell::styleTextDark);
    form_.message->setGeometry(shell::liveViewMessageRect(zone.size(), form_.logo->size()));
}

void FrontOfAll::restoreWholeWindow() {
    form_.zone->setStyleSheet(QString());
    form_.zone->setGeometry(0, 0, 1000, 680);
    form_.logo->setStyleSheet(shell::styleTextLime);
}

void FrontOfAll::showPicture() {
    // Counterpart of showGlyph(): each stops the loader, shows one of picture and logo and hides
    // the other, so a replaced panel leaves neither behind.
    form_.loader->stop(true);
    form_.picture->show();
    form_.picture->raise();
    form_.logo->hide();
}

void FrontOfAll::showGlyph() {
    // The glyph panels cover whatever a web-view window showed.
    if (mainWindow_) {
        mainWindow_->closeExternalWindow();
    }
    form_.loader->stop(true);
    form_.picture->hide();
    form_.logo->show();
    form_.logo->raise();
}

void FrontOfAll::finishPanel(OverlayMode mode, const QString& text) {
    if (mode == OverlayMode::Consent) {
        // Built once and then reused, so what differs between two consent requests must be set
        // again below, outside this block.
        if (gdprPanel == nullptr) {
            gdprPanel = new GDPRask(form_.encapsuler, mainWindow_, controller_);
            gdprPanel->show();
        }
        form_.encapsuler->show();
        form_.encapsuler->raise();
        // The comparison is exact: "true" asks for an update, while "True" or an empty text does
        // not.
        gdprPanel->setUpdate(text == "true");
        form_.background->show();
        hideCross();
        return;
    }
    // The consent panel lives inside this widget and is kept after use, so it has to be hidden for
    // every other mode.
    form_.encapsuler->hide();
    switch (mode) {
        case OverlayMode::MessageBox:
            form_.cross->move(770, 180);
            showCross(mode);
            return;
        case OverlayMode::PanelBelowTopBar:
            form_.cross->move(970, shell::kOverlayTopBarHeight);
            showCross(mode);
            return;
        case OverlayMode::BusyLoader:
        case OverlayMode::LiveViewMessage:
            form_.background->hide();
            hideCross();
            return;
        default:
            // Modes without a case of their own, such as the toast, the full-window error and the
            // start-up progress, keep the background but offer no cross.
            form_.background->show();
            hideCross();
            return;
    }
}

void FrontOfAll::showCross(OverlayMode mode) {
    form_.background->show();
    form_.cross->show();
    form_.cross->raise();
    form_.noInteract->show();
    const auto close = qOverload<bool>(&FrontOfAll::closeFrontOfAll);
    if (mode == OverlayMode::MessageBox) {
        // Just a message box closes on a click beside it. UniqueConnection keeps a second message
        // box from adding a second connection, which would run the close twice for one click.
        connect(form_.noInteract, &QPushButton::clicked, this, close, Qt::UniqueConnection);
    } else {
        // The widget stays shown for the other mode with a cross, but a connection left by an
        // earlier message box must go, or a click there would close the panel.
        disconnect(form_.noInteract, &QPushButton::clicked, this, close);
    }
}

void FrontOfAll::hideCross() {
    disconnect(form_.noInteract, &QPushButton::clicked, this,
               qOverload<bool>(&FrontOfAll::closeFrontOfAll));
    form_.cross->hide();
    form_.noInteract->hide();
}

void FrontOfAll::setActionButton(int code) {
    form_.bar->stopAnimations();
    form_.bar->hide();
    form_.message->setGeometry(messageRect());
    // Drops every slot of this object from the button, whatever role it had before, so that one
    // click runs one action.
    disconnect(form_.action, nullptr, this, nullptr);

    const auto clicked = &QPushButton::clicked;
    switch (code) {
        case 0:
            if (RootMenuTop* topBar = app::windowObjects().topBar) {
                topBar->setTitle(translate("map_last_update"));
            }
            connect(form_.action, clicked, this, qOverload<bool>(&FrontOfAll::loadNewVersion));
            setActionText(translate("Download"));
            break;
        case ApplicationController::ZeltoAppErrorUpdate:
            connect(form_.action, clicked, this, qOverload<bool>(&FrontOfAll::loadNewVersion));
            setActionText(translate("Retry"));
            break;
        case ApplicationController::ZeltoAppErrorEngineStop:
            // Leaves at once, so the button stays hidden and returnAfterClose_ keeps the value
            // showPanel() gave it.
            form_.action->hide();
            return;
        case ApplicationController::ZeltoAppErrorEngineAuthorizationFailure:
        case ApplicationController::ZeltoAppErrorNoGdprNoNetwork:
        case ApplicationController::ZeltoAppErrorNoGdprHelloFailed:
            // Asked at the moment the button is set up: once the controller can no longer retry,
            // the same code falls through to the closing button.
            if (controller_ && controller_->startupRetryable()) {
                connect(form_.action, clicked, this, &FrontOfAll::retryStartup);
                setActionText(translate("Retry"));
                break;
            }
            [[fallthrough]];
        case ApplicationController::ZeltoAppErrorEngineInitializationFailure:
            // Nothing to retry (no engine without its database, or the start
            // is over): the panel closes, and with no page behind it the
            // program ends.
            connect(form_.action, clicked, this, qOverload<bool>(&FrontOfAll::closeFrontOfAll));
            setActionText(translate("Close"));
            break;
        default:
            // The button says "Retry" but closes the panel; since returnAfterClose_ is set below,
            // closing reopens the page that was interrupted.
            connect(form_.action, clicked, this, qOverload<bool>(&FrontOfAll::closeFrontOfAll));
            setActionText(translate("Retry"));
            break;
    }
    form_.action->show();
    // Replaces the flag passed to showPanel(), so every visible action button makes a later close
    // go on with what waits.
    returnAfterClose_ = true;
}

void FrontOfAll::closeFrontOfAll(bool) {
    closeFrontOfAll();
}

void FrontOfAll::closeFrontOfAll() {
    if (controller_ && controller_->updateDownloading) {
        // The controller closes the overlay, drops the download and offers
        // the new version again.
        form_.bar->stopAnimations();
        controller_->cancelUpdateDownload();
        return;
    }
    if (RootMenuTop* topBar = app::windowObjects().topBar) {
        topBar->showTestEvent(zelto::ZeltoEventNone);
    }
    // Must come before the Closed request, which clears returnAfterClose_. The text passed there
    // is not displayed, just recorded for text().
    if (returnAfterClose_) {
        resumeAfterPanel();
    }
    showPanel(OverlayMode::Closed, "from FrontOfAll::closeFrontOfAll");
}

void FrontOfAll::resumeAfterPanel() {
    if (!mainWindow_ || !controller_) {
        return;
    }
    // A new version was offered and passed over: the start-up chain goes on.
    if (const app::M_GetAppConfigResponse* config = controller_->webServices->appConfigReply();
        config != nullptr && !config->NewApp()->Version().isEmpty()) {
        // The version is copied first because the next step runs with it and may change the reply.
        // For version 2.1 the step is named "backToPrevious:zap install 2.1".
        const QString version = config->NewApp()->Version();
        controller_->initializeAC_nextStep("backToPrevious:zap install " + version);
        // Fetched again, since the step just run may have replaced or dropped the reply. Emptying
        // the version marks the offer as dealt with, so the next close goes to the pages below
        // instead of repeating this step.
        if (const app::M_GetAppConfigResponse* still = controller_->webServices->appConfigReply()) {
            still->NewApp()->setVersion(QString());
        }
        return;
    }

    using app::PageCode;
    const PageCode current = mainWindow_->currentPageCode();
    const PageCode previous = mainWindow_->previousPageCode();
    if (current == PageCode::None && previous == PageCode::None) {
        if (controller_->requestedTestType == ApplicationController::None) {
            // Nothing to go back to (an error during start-up): the program
            // ends the way a closed window ends it, tests and engine stopped.
            mainWindow_->close();
        } else {
            mainWindow_->showPage(PageCode::LastTestType);
        }
        return;
    }
    // Full results reached this way reopen as "full" whatever test was asked for last, and the
    // stored page codes are left as they are.
    if (current == PageCode::None && previous == PageCode::FullResults) {
        mainWindow_->openMenuPage("full");
        return;
    }
    // The current page wins over the previous one. The choice is saved before both codes are
    // reset: current Results, previous Browse and a last test of type Speed lead to "speed".
    const PageCode code = current != PageCode::None ? current : previous;
    mainWindow_->setCurrentPageCode(PageCode::None);
    mainWindow_->setPreviousPageCode(PageCode::None);
    controller_->pendingAction = ApplicationController::Gui;
    const QString page = pageToResume(code, controller_->requestedTestType);
    if (!page.isEmpty()) {
        mainWindow_->openMenuPage(page);
    }
}

void FrontOfAll::retryStartup() {
    // The panel is not closed here and returnAfterClose_ is not acted on; what follows is left to
    // the controller's retry.
    if (RootMenuTop* topBar = app::windowObjects().topBar) {
        topBar->showTestEvent(zelto::ZeltoEventNone);
    }
    if (controller_) {
        controller_->retryStartup();
    }
}

void FrontOfAll::kill(bool) {
    kill();
}

void FrontOfAll::kill() {
    // Unlike closeFrontOfAll(), this neither cancels a download nor resumes a waiting page; the
    // default flag clears returnAfterClose_, so the wait is forgotten.
    showPanel(OverlayMode::Closed, "from FrontOfAll::kill");
}

// Toast ------------------------------------------------------------------------

void FrontOfAll::toastOpened() {
    if (!mainWindow_ || mainWindow_->motionController() == nullptr) {
        return;
    }
    if (controller_ && (controller_->requestedTestType == ApplicationController::Full ||
                        controller_->requestedTestType == ApplicationController::Speed)) {
        mainWindow_->motionController()->startTransition(2000);
    }
    // For a toast the waiting page goes on as soon as the slide in has ended, while the toast
    // still rests on top; toastClosed() does not resume it.
    if (returnAfterClose_) {
        resumeAfterPanel();
    }
    toastTimer_.start();
}

void FrontOfAll::toastToClose() {
    form_.alpha->hide();
    // An earlier slide out is disconnected before it is stopped, because its end would call
    // toastClosed() and hide the container before the new slide could run.
    if (toastCloseAnimation_) {
        disconnect(toastCloseAnimation_, nullptr, this, nullptr);
        toastCloseAnimation_->stop();
    }
    auto* slide = new tweenAnimation(container_, 0, 680, shell::durationPanelSlide);
    toastCloseAnimation_ = slide;
    connect(slide, &tweenAnimation::displacementFinished, this, &FrontOfAll::toastClosed);
}

void FrontOfAll::toastClosed() {
    // Does nothing when the panel was already closed some other way.
    if (!shown_) {
        return;
    }
    toastTimer_.stop();
    // This also serves to cut a toast short, when a slide may still be moving the container;
    // stopped later, it could undo the move below. returnAfterClose_ and text_ keep their values.
    stopToastSlides();
    container_->hide();
    container_->move(1000, 0);
    toastCloseAnimation_ = nullptr;
    shown_ = false;
}

void FrontOfAll::stopToastSlides() {
    for (tweenAnimation* slide : {toastOpenAnimation_.data(), toastCloseAnimation_.data()}) {
        // Either pointer may be null: a slide not yet made, or one already deleted.
        if (slide != nullptr) {
            // Disconnected first: stopping reports the end of the slide.
            disconnect(slide, nullptr, this, nullptr);
            slide->stop();
        }
    }
}

// Self-update --------------------------------------------------------------------

void FrontOfAll::loopHLoader() {
    form_.bar->setPourcent(0, true);
}

void FrontOfAll::loadNewVersion(bool) {
    loadNewVersion();
}

void FrontOfAll::loadNewVersion() {
    form_.bar->show();
    form_.bar->setDirection("Left");
    form_.action->setText(translate("button_cancel"));
    form_.cross->hide();
    // The button turns from download into cancel: closeFrontOfAll() cancels instead of closing
    // while the controller reports a download.
    disconnect(form_.action, nullptr, this, nullptr);
    connect(form_.action, &QPushButton::clicked, this,
            qOverload<bool>(&FrontOfAll::closeFrontOfAll));
    form_.message->setText(translate("update_downloading"));
    if (controller_) {
        // Started last, so a report that comes straight back finds the widgets ready and is not
        // overwritten by the lines above.
        controller_->downloadNewVersion();
    }
}

void FrontOfAll::progressBarUpdate(qlonglong bytesReceived, qlonglong bytesTotal) {
    form_.bar->setPourcent(shell::downloadFraction(bytesReceived, bytesTotal), false);
    // Set at each report, because setActionButton() left the message in its taller rectangle and
    // loadNewVersion() does not change that.
    form_.message->setGeometry(messageRectWithBar());
    form_.percentage->setText(
        shell::downloadSizesText(bytesReceived, bytesTotal, translate("UnitMio")));
    form_.percentage->show();
}

void FrontOfAll::replyFinishedUpdate(QNetworkReply*) {
    form_.action->show();
    // Hidden when the download began; back now, so the installation can also be put off.
    form_.cross->show();
    form_.action->setText(translate("button_install"));
    form_.message->setGeometry(messageRect());
    form_.message->setText(translate("update_install_now"));
    form_.bar->hide();
    form_.percentage->hide();
    // The button still carries the cancel role from loadNewVersion(), which must go before it can
    // install.
    disconnect(form_.action, nullptr, this, nullptr);
    connect(form_.action, &QPushButton::clicked, this, qOverload<bool>(&FrontOfAll::launchUpdate));
}

void FrontOfAll::launchUpdate(bool) {
    launchUpdate();
}

void FrontOfAll::launchUpdate() {
    if (!controller_) {
        return;
    }
    if (controller_->startUpdate()) {
        if (mainWindow_) {
            mainWindow_->close();
        }
        return;
    }
    // When the installer did not start, the button offers the download again rather than a second
    // launch of the same file.
    setActionButton(ApplicationController::ZeltoAppErrorUpdate);
}
