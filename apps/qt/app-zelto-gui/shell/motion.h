// How content moves. tweenAnimation slides one widget to a position and
// reports its end; MotionController makes the main window's page changes
// look like one page pushing the other aside, with a snapshot of the old
// page on the transition strip; NoBorderWindow is the separate frameless
// native window the main window keeps over a page zone to host web content,
// with a shield that can block input to it.
//
// Page slides take shell::durationPageSlide (400 ms), linear. GUI thread.
#pragma once

#include <QFrame>
#include <QPixmap>
#include <QPoint>
#include <QPropertyAnimation>
#include <QWidget>

#include "app/window/page_code.h"

namespace app {
class ApplicationController;
class MainWindow;
}  // namespace app

// Slides `target` to (x, y) over `durationMs` (both truncated to whole
// numbers), keeping its size, with no easing. It starts at once and deletes
// itself when it stops. Unlike a plain QPropertyAnimation it does not stop
// another animation already moving the same widget: both run until each
// ends.
class tweenAnimation : public QPropertyAnimation {
    Q_OBJECT

public:
    tweenAnimation(QWidget* target, float x, float y, float durationMs);

signals:
    // Once, when the animation stops (at its end or stopped early).
    void displacementFinished();

protected:
    void updateState(QAbstractAnimation::State newState,
                     QAbstractAnimation::State oldState) override;
};

namespace shell {

// The moves of one page slide, in the main window's coordinates.
struct PageSlide {
    QPoint pageStart;  // ZONE_encapsuler, the page area showing the new page
    QPoint pageEnd;
    QPoint stripStart;  // ZONE_prevPage, the strip carrying the old page's snapshot
    QPoint stripEnd;
    bool fromResults;    // the snapshot shows ZONE_results (the result page), else the page area
    int snapshotHeight;  // 416 from the results zone, 550 from the page area
};

// Offset 0 slides forward (the new page enters from the right), offset
// 2000 with a width of 1000 backward (it enters from the left).
PageSlide pageSlide(int offset, int width, int topBarHeight, app::PageCode pageCode);

// prepareTransition's snapshot of the page area and the strip's leftward
// move that uncovers the results loader at the strip's right end.
inline constexpr int kResultsSnapshotHeight = 420;
inline constexpr int kResultsLoaderUncover = -330;

}  // namespace shell

class MotionController : public QObject {
    Q_OBJECT

public:
    MotionController();
    ~MotionController() override;

    // Once the window has its final size: keeps the three and reads the top
    // bar zone's height.
    void setup(app::MainWindow* window, app::ApplicationController* controller, int width);
    // Freezes the page area on the strip and slides the strip left to
    // uncover the results loader (a test's results are being prepared).
    void prepareTransition();
    // Called just before the window switches its page: the page area (which
    // the caller then fills with the new page) slides in while a snapshot of
    // the old page slides out. Offset 0 forward, 2000 backward. On page 5
    // the page area is only put back in place.
    void startTransition(int offset);

    // The last snapshot startTransition took.
    const QPixmap& snapshot() const { return pixmap_; }
    int topBarHeight() const { return topBarHeight_; }

private:
    QPixmap pixmap_;
    app::MainWindow* window_ = nullptr;
    app::ApplicationController* controller_ = nullptr;
    int width_ = 0;
    int topBarHeight_ = 0;
};

// A frameless top-level window over a zone of the main window (native
// windows cannot be covered by the main window's widgets, so web content
// lives here). Callers put their content into browserZone().
class NoBorderWindow : public QWidget {
public:
    // `owner` is the window's parent; the main window it belongs to re-places
    // it when it loses the focus. Not shown yet.
    explicit NoBorderWindow(QWidget* owner);
    ~NoBorderWindow() override;

    // Places the window at the screen rectangle and shows it, with its
    // content usable (`noInteraction` true) or seen through the shield that
    // swallows every click (false).
    void showAt(int x, int y, int w, int h, bool noInteraction);
    QWidget* browserZone() const { return browser_; }
    QFrame* shield() const { return shield_; }

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    QFrame* shield_;    // ZONE_noInteract: disabled, so it takes no input itself
    QWidget* browser_;  // ZONE_browser
    QWidget* owner_;
};
