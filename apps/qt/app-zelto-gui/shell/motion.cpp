/*
 * Page changes run on animations that own themselves: a tweenAnimation starts inside its
 * constructor and is deleted when it stops, so no pointer to it is kept here. pageSlide only
 * computes positions, and MotionController applies them to the form of the window given to setup,
 * which has to come before the transition calls, since they return at once while no window is set.
 * startTransition copies the old content onto the strip and sends the strip and the page area off
 * together. NoBorderWindow shares no state with these; it stacks two zones and has the main window
 * place it again after it loses the focus.
 */
#include "shell/motion.h"

#include <QCoreApplication>
#include <QLabel>

#include "app/window/main_window.h"
#include "shell/style/palette.h"

tweenAnimation::tweenAnimation(QWidget* target, float x, float y, float durationMs)
    : QPropertyAnimation(target, "geometry") {
    setDuration(static_cast<int>(durationMs));
    // The slide begins wherever the widget stands now, so a caller wanting another start must move
    // it first, as startTransition does. The size is fixed here too: a resize during the slide is
    // overwritten at the next step.
    setStartValue(QRect(target->pos(), target->size()));
    setEndValue(QRect(QPoint(static_cast<int>(x), static_cast<int>(y)), target->size()));
    start(QAbstractAnimation::DeleteWhenStopped);
}

void tweenAnimation::updateState(QAbstractAnimation::State newState,
                                 QAbstractAnimation::State oldState) {
    // The base handler is skipped on purpose: it would stop any other
    // animation of the same widget's geometry, and overlapping slides (the
    // root menu, the strip and the page area) must all run to their ends.
    if (oldState == QAbstractAnimation::Running && newState == QAbstractAnimation::Stopped) {
        emit displacementFinished();
    }
}

namespace shell {

// Both widgets travel by offset - width, so they keep their distance throughout. With a width of
// 1000, offset 0 takes the page from 1000 to 0 and the strip from 0 to -1000; offset 2000 takes
// the page from -1000 to 0 and the strip from 0 to 1000.
PageSlide pageSlide(int offset, int width, int topBarHeight, app::PageCode pageCode) {
    const bool fromResults = pageCode == app::PageCode::Results;
    return PageSlide{
        .pageStart = {width - offset, topBarHeight},
        .pageEnd = {0, topBarHeight},
        .stripStart = {0, topBarHeight},
        .stripEnd = {offset - width, topBarHeight},
        .fromResults = fromResults,
        .snapshotHeight = fromResults ? 416 : 550,
    };
}

}  // namespace shell

MotionController::MotionController() = default;

MotionController::~MotionController() = default;

void MotionController::setup(app::MainWindow* window, app::ApplicationController* controller,
                             int width) {
    window_ = window;
    controller_ = controller;
    width_ = width;
    // Read once: a later change of the bar's height does not reach the slides until setup runs
    // again.
    topBarHeight_ = window->form().rootMenuTop->height();
}

void MotionController::prepareTransition() {
    if (window_ == nullptr || window_->form().centralWidget == nullptr) {
        return;
    }
    const app::MainWindow::Form& form = window_->form();
    const QRect area(0, 0, 1000, shell::kResultsSnapshotHeight);
    // Grabbed before the loading state is toggled, so the still shows the page area as it was
    // until now.
    const QPixmap still = form.encapsuler->grab(area);
    form.saved->setGeometry(area);
    form.saved->setPixmap(still);
    window_->toggleResultsLoading(false);
    // The strip is 350 wider than the 1000 wide still. Moved to -330, that extra part spans x 670
    // to 1020.
    form.prevPage->setGeometry(0, topBarHeight_, 1350, shell::kResultsSnapshotHeight);
    form.prevPage->show();
    new tweenAnimation(form.prevPage, shell::kResultsLoaderUncover, topBarHeight_,
                       shell::durationPageSlide);
}

void MotionController::startTransition(int offset) {
    if (window_ == nullptr || window_->form().centralWidget == nullptr) {
        return;
    }
    const app::MainWindow::Form& form = window_->form();
    window_->toggleResultsLoading(true);
    // This page gets no slide and no new snapshot, so snapshot() still returns the one from an
    // earlier transition.
    if (window_->currentPageCode() == app::PageCode::LastTestType) {
        form.encapsuler->move(0, topBarHeight_);
        return;
    }

    const shell::PageSlide slide =
        shell::pageSlide(offset, width_, topBarHeight_, window_->currentPageCode());
    // Moving the page area first does not spoil the snapshot, because grab renders the widget
    // itself and not what the screen shows at its place.
    form.encapsuler->move(slide.pageStart);
    QWidget* source = slide.fromResults ? form.results : form.encapsuler;
    pixmap_ = source->grab(QRect(0, 0, 1000, slide.snapshotHeight));

    form.saved->setGeometry(0, 0, 1000, slide.snapshotHeight);
    form.prevPage->setGeometry(QRect(slide.stripStart, QSize(1350, slide.snapshotHeight)));
    form.prevPage->raise();
    form.prevPage->show();
    form.saved->show();
    form.saved->setPixmap(pixmap_);

    // Both animations take their start from the positions set above, so the placing must stay
    // ahead of them. The equal duration keeps the two in step.
    new tweenAnimation(form.encapsuler, slide.pageEnd.x(), slide.pageEnd.y(),
                       shell::durationPageSlide);
    new tweenAnimation(form.prevPage, slide.stripEnd.x(), slide.stripEnd.y(),
                       shell::durationPageSlide);
}

NoBorderWindow::NoBorderWindow(QWidget* owner)
    : QWidget(owner), shield_(new QFrame(this)), browser_(new QWidget(this)), owner_(owner) {
    if (objectName().isEmpty()) {
        setObjectName("NoBorderWindow");
    }
    resize(800, 600);
    // The form's placeholder family; nothing is drawn with it.
    QFont formFont = font();
    formFont.setFamily("Webdings");
    setFont(formFont);

    shield_->setObjectName("ZONE_noInteract");
    shield_->setEnabled(false);
    // This rectangle and the browser zone's hold only until showAt, which stretches both over the
    // whole window.
    shield_->setGeometry(10, 10, 641, 531);
    shield_->setFont(formFont);
    shield_->setFrameShape(QFrame::Box);

    browser_->setObjectName("ZONE_browser");
    browser_->setGeometry(690, 300, 120, 80);

    setWindowTitle(QCoreApplication::translate("NoBorderWindow", "MainWindow"));
    QMetaObject::connectSlotsByName(this);

    // Qt::Window makes this a top-level window although it has a parent, so the owner still
    // deletes it.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_NativeWindow);
}

NoBorderWindow::~NoBorderWindow() = default;

void NoBorderWindow::showAt(int x, int y, int w, int h, bool noInteraction) {
    setGeometry(x, y, w, h);
    shield_->setGeometry(0, 0, w, h);
    browser_->setGeometry(0, 0, w, h);
    if (noInteraction) {
        shield_->hide();
    } else {
        // Shown again too: a window placed once without the shield must not
        // stay usable when it is placed with it.
        shield_->show();
        // The shield was created before its sibling browser_ and so lies beneath it; without the
        // raise it would cover nothing.
        shield_->raise();
    }
    show();
}

void NoBorderWindow::focusOutEvent(QFocusEvent*) {
    // The owner is the main window or one of its pages.
    if (auto* window = qobject_cast<app::MainWindow*>(owner_->window())) {
        window->placeExternalWindows("NoBorderWindow::focusOutEvent");
    }
}
