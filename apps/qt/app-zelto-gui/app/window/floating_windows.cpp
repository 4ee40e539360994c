// What floats over the main window's content: the separate web-view and globe
// windows (native windows, so they are re-anchored over their widgets after
// every move and replaced by still pictures while something slides over
// them), the hardware panel and the location tooltip, the location choice,
// the sliding root menu, the page-transition strip with the results loader,
// and the hover dispatch to the bars and the menu.
#include <QCursor>
#include <QGraphicsEffect>
#include <QLabel>
#include <QPropertyAnimation>

#include "account/gdpr_ask.h"
#include "account/globe_window.h"
#include "account/hardware_infos.h"
#include "account/location/page_coos_choice.h"
#include "account/page_info.h"
#include "account/page_servers_list.h"
#include "app/controller/application_controller.h"
#include "app/window/main_window.h"
#include "app/window/window_objects.h"
#include "pages/page_browse_test.h"
#include "pages/page_speed_test.h"
#include "shell/front_of_all.h"
#include "shell/loader.h"
#include "shell/motion.h"
#include "shell/root_menu_bottom.h"
#include "shell/root_menu_top.h"
#include "shell/root_menus.h"
#include "shell/svg_view.h"

namespace app {
namespace {

// Passed to both slides of slideOutTransition, so the strip leaves and the new page arrives in the
// same time.
constexpr int kPageSlideMs = 400;
constexpr int kPanelSlideMs = 150;

// Replaces a native window by a still picture of `source` in `label`.
void freezeInto(QWidget* window, QWidget* source, QLabel* label) {
    // The picture is taken before the window is hidden, so it shows the content as it stood. The
    // label keeps its own corner and takes the size of the picture.
    const QPixmap still = source->grab(QRect(QPoint(0, 0), source->size()));
    label->setGeometry(label->x(), label->y(), still.width(), still.height());
    label->setPixmap(still);
    window->hide();
}

}  // namespace

// Transitions ------------------------------------------------------------------

void MainWindow::slideOutTransition() {
    // The flag is named for hiding, so false shows and starts the loader. The strip then runs from
    // x 640 to 1000, the window's width, and leaves over the right edge, while the page area comes
    // in from -330 to 0 during the same 400 ms.
    toggleResultsLoading(false);
    const int top = form_.rootMenuTop->height();
    form_.prevPage->move(640, top);
    form_.prevPage->show();
    auto* strip = new tweenAnimation(form_.prevPage, 1000, top, kPageSlideMs);
    // slideEnds_ is the context object of this connection. The window's destructor resets it
    // first, which cuts the connection, so a slide still running then cannot call into a window
    // being taken apart.
    connect(strip, &tweenAnimation::displacementFinished, slideEnds_.get(),
            [this] { hideTransition(); });
    form_.encapsuler->move(-330, form_.encapsuler->y());
    new tweenAnimation(form_.encapsuler, 0, form_.encapsuler->y(), kPageSlideMs);
}

// Parks the strip at x 1000, just outside the window, and switches off its graphics effect if it
// has one. The loader is stopped as well, so it does not go on running unseen.
void MainWindow::hideTransition() {
    form_.prevPage->move(1000, form_.rootMenuTop->height());
    form_.prevPage->hide();
    if (QGraphicsEffect* effect = form_.prevPage->graphicsEffect()) {
        effect->setEnabled(false);
    }
    form_.loader->stop();
    form_.loaderText->clear();
}

// Unlike hideTransition, this leaves the strip's position and its graphics effect as they are.
void MainWindow::hideLoader() {
    form_.prevPage->hide();
    form_.loader->stop();
    form_.loaderText->clear();
}

// Works on the parts inside the strip. The strip itself stays hidden or shown as it was, so a
// caller that wants the loader seen must also show form_.prevPage, as slideOutTransition does.
void MainWindow::toggleResultsLoading(bool hide) {
    if (hide) {
        form_.miseryRightOut->hide();
        form_.loader->stop();
        form_.loaderText->clear();
    } else {
        form_.miseryRightOut->show();
        form_.loader->start(QColor("#232323"));
        form_.loaderText->setText(translateKey("ResultsLoading"));
    }
}

// Root menu ----------------------------------------------------------------------

bool MainWindow::aboutPageLoading() const {
    // The methods that float something over the content return early when this is true, after they
    // have set their open flag, so no still picture is taken of a page that is loading.
    const WindowObjects& objects = windowObjects();
    return objects.aboutPage && objects.webViewWindow && objects.aboutPage->isLoading;
}

// The two checks are independent, and each needs both the native window and the page whose label
// takes the picture. restoreExternalWindows and mainMenuClosed bring the windows back.
void MainWindow::freezeExternalWindows() {
    WindowObjects& objects = windowObjects();
    if (objects.aboutPage && objects.webViewWindow) {
        freezeInto(objects.webViewWindow, objects.webViewWindow->browserZone(),
                   objects.aboutPage->webViewZone);
    }
    if (objects.speedPage && objects.speedPage->serversList && objects.globeWindow) {
        freezeInto(objects.globeWindow, objects.globeWindow->globeZone(),
                   objects.speedPage->serversList->globeZone);
    }
}

// At most one window comes back, the web view before the globe. The globe also needs
// serverChoiceOpen, so it stays hidden once the server choice has been closed.
void MainWindow::restoreExternalWindows() {
    WindowObjects& objects = windowObjects();
    if (objects.aboutPage && objects.webViewWindow) {
        setExternalWindowVisible(true, "restoreExternalWindows");
    } else if (objects.speedPage && objects.speedPage->serversList && serverChoiceOpen) {
        set3DViewVisible(true, "restoreExternalWindows");
    }
}

// Ignored while tests run, while the location choice is open, or when the menu is already in the
// state asked for. rootMenuOpen_ falls in mainMenuClosed, after the slide out has ended, so a
// request to open the menu during those 150 ms does nothing.
void MainWindow::showMainMenu(bool open) {
    if (controller_ == nullptr || controller_->testsActive() || windowObjects().coosChoiceOpen ||
        open == rootMenuOpen_) {
        return;
    }
    QWidget* menu = form_.rootMenu;
    const int y = windowObjects().rootMenuY;
    if (open) {
        rootMenuOpen_ = true;
        markInteraction();
        if (aboutPageLoading()) {
            return;
        }
        freezeExternalWindows();
        if (RootMenus* rootMenu = windowObjects().rootMenu) {
            rootMenu->resetStyles();
        }
        new tweenAnimation(menu, 0, y, kPanelSlideMs);
        return;
    }
    // The width is fixed before the target is worked out from it: the slide ends at x -270,
    // exactly out of view. dispatchHover uses the same 270 as the menu's right edge, so the two
    // numbers must change together.
    menu->resize(270, menu->height());
    auto* slide = new tweenAnimation(menu, -menu->width(), y, kPanelSlideMs);
    menuSlideOut_ = slide;
    connect(slide, &tweenAnimation::displacementFinished, slideEnds_.get(),
            [this] { mainMenuClosed(); });
}

void MainWindow::mainMenuClosed() {
    // The coordinates tooltip and the hardware panel need the windows frozen as well. While either
    // is open the still pictures stay, and closing that panel from its button restores the
    // windows.
    if (!coosTooltipOpen_ && !hardwareInfoOpen_) {
        WindowObjects& objects = windowObjects();
        if (objects.aboutPage && objects.webViewWindow) {
            setExternalWindowVisible(true, "mainMenuClosed");
        }
        if (objects.speedPage && objects.speedPage->serversList && objects.globeWindow) {
            set3DViewVisible(true, "mainMenuClosed");
        }
    }
    rootMenuOpen_ = false;
    menuSlideOut_ = nullptr;
    form_.rootMenu->move(-form_.rootMenu->width(), windowObjects().rootMenuY);
}

// Panels -------------------------------------------------------------------------

void MainWindow::swapHardwareInfo(bool show, bool fromButton) {
    // Hiding has two strengths. With fromButton false just the flag falls, and the panel and the
    // still pictures stay as they are; with true the windows return and the panel and its pointer
    // go.
    WindowObjects& objects = windowObjects();
    if (show) {
        hardwareInfoOpen_ = true;
        markInteraction();
        // An open menu has already frozen the windows, so they are not pictured a second time.
        if (!rootMenuOpen_) {
            if (aboutPageLoading()) {
                return;
            }
            freezeExternalWindows();
        }
        controller_->refreshNetworkInfo();
        form_.infos->show();
        objects.hardwareInfos->show();
        form_.coosTooltip->hide();
        // The pointer sits on the bottom bar's upper edge. With the sizes from buildForm, y is 680
        // - 50 - 12 = 618, and showMapTooltip adds 2.
        showMapTooltip(19, height() - form_.rootMenuBottom->height() - form_.philactere->height(),
                       "#0c66ac", false);
        return;
    }
    hardwareInfoOpen_ = false;
    if (!fromButton) {
        return;
    }
    restoreExternalWindows();
    objects.hardwareInfos->hide();
    form_.infos->hide();
    // An empty colour means hide, so the coordinates are not used.
    showMapTooltip(0, 0, QString(), false);
}

// Follows the same pattern as swapHardwareInfo: the windows are frozen unless the menu has done
// so, and a hide that does not come from the button clears just the flag.
void MainWindow::swapCoosTooltip(bool show, bool fromButton) {
    if (show) {
        coosTooltipOpen_ = true;
        markInteraction();
        if (!rootMenuOpen_) {
            if (aboutPageLoading()) {
                return;
            }
            freezeExternalWindows();
        }
        form_.coosTooltip->show();
        form_.coosTooltip->raise();
        showMapTooltip(289, height() - form_.rootMenuBottom->height() - form_.philactere->height(),
                       "#0c66ac", false);
        return;
    }
    coosTooltipOpen_ = false;
    if (!fromButton) {
        return;
    }
    restoreExternalWindows();
    form_.coosTooltip->hide();
    form_.coosTooltip->lower();
    showMapTooltip(0, 0, QString(), false);
}

// One call both places and hides the pointer, depending on whether a colour is given. With onGlobe
// it uses the pointer inside the globe window, because one in the main window would lie beneath
// that native window; without a globe window it falls back to the main one.
void MainWindow::showMapTooltip(int x, int y, const QString& colour, bool onGlobe) {
    SVG* pointer = form_.philactere;
    if (onGlobe && windowObjects().globeWindow) {
        pointer = windowObjects().globeWindow->pointer();
    }
    if (colour.isEmpty()) {
        pointer->hide();
        return;
    }
    pointer->move(x, y + 2);
    pointer->raise();
    pointer->show();
    // The two lists pair up by position: the grey fill and the black stroke of the drawing are
    // both exchanged for the given colour.
    pointer->load("toolTip", {"fill=\"#7F7F7F\"", "stroke=\"#000000\""},
                  {"fill=\"" + colour + "\"", "stroke=\"" + colour + "\""});
}

void MainWindow::openCoosChoice(bool open) {
    WindowObjects& objects = windowObjects();
    form_.coosTooltip->hide();
    // The old content is deleted at once, on opening and on closing, so two choice pages never
    // exist side by side. The list is a copy, so deleting children does not disturb the loop.
    const QList<QWidget*> children =
        form_.coosChoice->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        delete child;
    }
    // While this is true showMainMenu refuses to move the menu, so it must be cleared on closing
    // too.
    objects.coosChoiceOpen = open;
    if (open) {
        if (aboutPageLoading()) {
            return;
        }
        freezeExternalWindows();
        auto* page = new PageCoosChoice(form_.coosChoice, this, controller_);
        objects.coosChoicePage = page;
        page->setGeometry(form_.coosChoice->rect());
        page->show();
        form_.coosChoice->raise();
        form_.coosChoice->show();
        // The history page does not stay under the choice. LastTestType makes createPage select
        // the menu entry of the stored start type.
        if (currentPage_ == PageCode::History) {
            showPage(PageCode::LastTestType);
        }
        return;
    }
    restoreExternalWindows();
    form_.coosChoice->lower();
    form_.coosChoice->hide();
}

void MainWindow::raiseZone(bool frontOfAll) {
    (frontOfAll ? form_.frontOfAll : form_.rootMenuBottom)->raise();
}

// Separate windows ---------------------------------------------------------------

QWidget* MainWindow::openExternalWindow(QWidget* parent, QWidget* anchor, bool noInteraction,
                                        bool create) {
    // Without a window of its own the content goes straight into the anchor. Otherwise the new
    // window covers the anchor, using its screen position and size, and the caller gets the zone
    // inside that window to fill. closeExternalWindow takes it down again.
    if (!create) {
        return anchor;
    }
    auto* window = new NoBorderWindow(parent);
    const QPoint origin = anchor->mapToGlobal(QPoint(0, 0));
    window->showAt(origin.x(), origin.y(), anchor->width(), anchor->height(), noInteraction);
    windowObjects().webViewWindow = window;
    return window->browserZone();
}

// The globe's counterpart of openExternalWindow. The window is recorded in the shared objects,
// where closeServerChoice finds it to delete it.
QWidget* MainWindow::openGlobeWindow(QWidget* parent, QWidget* anchor) {
    auto* window = new NoBorder3D(parent);
    const QPoint origin = anchor->mapToGlobal(QPoint(0, 0));
    window->showAt(origin.x(), origin.y(), anchor->width(), anchor->height());
    windowObjects().globeWindow = window;
    return window->globeZone();
}

void MainWindow::placeExternalWindows(const QString&) {
    WindowObjects& objects = windowObjects();
    // One window is placed per call and the order decides which: the globe comes before the web
    // view, and the web view follows the browse page, then the about page, then the consent panel.
    // The last case also asks for a visible window.
    if (objects.speedPage && objects.speedPage->serversList && objects.globeWindow) {
        objects.speedPage->serversList->placeGlobeWindow(objects.globeWindow);
    } else if (objects.browsePage && objects.webViewWindow) {
        objects.browsePage->placeExternalWindow(objects.webViewWindow);
    } else if (objects.aboutPage && objects.webViewWindow) {
        objects.aboutPage->placeExternalWindow(objects.webViewWindow);
    } else if (objects.overlay && objects.overlay->gdprPanel && objects.webViewWindow &&
               objects.webViewWindow->isVisible()) {
        objects.overlay->gdprPanel->placeExternalWindow(objects.webViewWindow);
    }
}

void MainWindow::setExternalWindowVisible(bool visible, const QString&) {
    WindowObjects& objects = windowObjects();
    NoBorderWindow* window = objects.webViewWindow;
    if (window == nullptr) {
        return;
    }
    // The window is shown first and then placed by the page that uses it. The browse page has the
    // last word over showing: unless its test is shown, the window is hidden again.
    window->setVisible(visible);
    if (!visible) {
        return;
    }
    if (objects.browsePage) {
        if (objects.browsePage->testShown) {
            objects.browsePage->placeExternalWindow(window);
        } else {
            window->hide();
        }
    }
    if (objects.aboutPage) {
        objects.aboutPage->placeExternalWindow(window);
    }
    if (objects.overlay && objects.overlay->gdprPanel) {
        objects.overlay->gdprPanel->placeExternalWindow(window);
    }
}

void MainWindow::set3DViewVisible(bool visible, const QString&) {
    NoBorder3D* window = windowObjects().globeWindow;
    if (window == nullptr) {
        return;
    }
    window->setVisible(visible);
    if (visible) {
        // The main window may have moved while the globe was hidden, so it is anchored again. The
        // globe is the first case there.
        placeExternalWindows("set3DViewVisible");
    }
}

void MainWindow::closeExternalWindow() {
    markInteraction();
    if (NoBorderWindow* window = windowObjects().webViewWindow) {
        // Deletion waits for the event loop, so the shared pointer is cleared here; otherwise
        // other methods would still find and place a closed window.
        window->close();
        window->deleteLater();
        windowObjects().webViewWindow = nullptr;
    }
}

void MainWindow::closeServerChoice() {
    // The flag is cleared before the work starts, so a repeated call returns here. The server list
    // lets go of the globe while its window still exists, and the window is closed after that.
    if (!serverChoiceOpen) {
        return;
    }
    serverChoiceOpen = false;
    WindowObjects& objects = windowObjects();
    if (objects.speedPage && objects.speedPage->serversList) {
        objects.speedPage->serversList->releaseGlobe();
    }
    if (NoBorder3D* globe = objects.globeWindow) {
        globe->deleteLater();
        globe->close();
        objects.globeWindow = nullptr;
    }
}

void MainWindow::updateGlobe() {
    WindowObjects& objects = windowObjects();
    if (objects.speedPage && objects.speedPage->serversList) {
        objects.speedPage->serversList->updateGlobe();
    }
}

// Hover --------------------------------------------------------------------------

void MainWindow::dispatchHover(QObject* entered) {
    // The object name decides who is told, so renaming a widget in the form silently cuts it off
    // from its hover effect. A name from none of the lists still reaches the position check at the
    // end.
    const QString name = entered->objectName();
    WindowObjects& objects = windowObjects();
    static const QStringList kTopBar = {"BUTTON_rootMenu", "ZONE_menuTop_subtitle",
                                        "ZONE_menuTop_title"};
    static const QStringList kHistoryTabs = {"BUTTON_history_full",   "BUTTON_history_speed",
                                             "ZONE_history_tabs",     "BUTTON_history_browse",
                                             "BUTTON_history_stream", "TXT_menuTop_title",
                                             "BACK_history"};
    static const QStringList kRootMenu = {"CELL_menu_0",        "CELL_menu_1",  "CELL_menu_2",
                                          "CELL_menu_3",        "CELL_menu_4",  "CELL_menu_5",
                                          "CELL_menu_B0",       "CELL_menu_B1", "CELL_menu_B2",
                                          "ZONE_bckgrd_bottom", "ZONE_menu_out"};
    static const QStringList kBottomBar = {"LOGO_menuBottom_infos", "BUTTON_menuBottom_coos",
                                           "ZONE_encapsuler", "ZONE_menuBottom", "ZONE_infos"};

    if (kTopBar.contains(name) || kHistoryTabs.contains(name)) {
        if (objects.topBar) {
            objects.topBar->hoverChanged(name);
        }
    } else if (kRootMenu.contains(name)) {
        if (objects.rootMenu) {
            objects.rootMenu->hoverChanged(name, qobject_cast<QWidget*>(entered));
        }
    } else if (kBottomBar.contains(name)) {
        if (objects.bottomBar) {
            objects.bottomBar->hoverChanged(name);
        }
        // Reaching the bottom bar closes the menu, but the page area alone does not.
        if (name != "ZONE_encapsuler") {
            showMainMenu(false);
        }
    }
    // The cursor is measured in window coordinates, so the window's place on the screen does not
    // matter: with the window at x 100, a cursor at screen x 371 gives 271 and closes the menu.
    if (rootMenuOpen_ && mapFromGlobal(QCursor::pos()).x() > 270) {
        showMainMenu(false);
    }
}

}  // namespace app
