/*
 * Builds the fixed-size main window, switches its pages and results, and runs start-up and
 * shutdown around them. The constructor opens the history, creates the controller, lays out the
 * zones and fills them with bars and panels, then leaves the binding of the engine to a timer. A
 * menu choice enters through openMenuPage, which calls showPage; that closes the current page and
 * has createPage build the next. Results lie in a separate zone over the pages. The open pages and
 * windows are shared through windowObjects(), whose pointers must be tested before use because
 * pages come and go.
 */
#include "app/window/main_window.h"

#include <unistd.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QLabel>
#include <QPalette>
#include <QRegularExpression>
#include <QTimer>

#include "account/hardware_infos.h"
#include "account/location/coos_tooltip.h"
#include "account/page_account.h"
#include "account/page_contact.h"
#include "account/page_info.h"
#include "account/page_parameters.h"
#include "account/page_user.h"
#include "app/bridge/delegate.h"
#include "app/controller/application_controller.h"
#include "app/controller/engine_access.h"
#include "app/data_folders/app_paths.h"
#include "app/stores/application_setting.h"
#include "app/stores/history_database.h"
#include "app/window/window_objects.h"
#include "history/page_history.h"
#include "pages/page_browse_test.h"
#include "pages/page_speed_test.h"
#include "pages/page_streaming_test.h"
#include "results/page_results.h"
#include "results/results_full.h"
#include "shell/front_of_all.h"
#include "shell/loader.h"
#include "shell/motion.h"
#include "shell/root_menu_bottom.h"
#include "shell/root_menu_top.h"
#include "shell/root_menus.h"
#include "shell/svg_view.h"

namespace app {
namespace {

// The zone geometries and resizeDpi repeat this size as plain numbers, so a change here must be
// carried through them as well.
constexpr int kWidth = 1000;
constexpr int kHeight = 680;

QWidget* zone(QWidget* parent, const char* name, QRect geometry) {
    auto* widget = new QWidget(parent);
    // The names are more than labels: dispatchHover compares them to decide which bar or menu
    // reacts.
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    return widget;
}

QLabel* label(QWidget* parent, const char* name, QRect geometry) {
    auto* widget = new QLabel(parent);
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    return widget;
}

void deleteChildren(QWidget* parent) {
    // Deletes at once, unlike closePage. A child already waiting for deleteLater may be among
    // them, which is fine: Qt drops the pending request when the object is deleted directly.
    const QList<QWidget*> children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        delete child;
    }
}

// Hides a page, deletes it later and forgets it.
template <typename Page>
void closePage(QPointer<Page>& page) {
    // The page lives on until the event loop deletes it, so the shared pointer is cleared by hand;
    // otherwise tests for an open page would still find the closed one.
    if (Page* current = page) {
        current->hide();
        current->deleteLater();
    }
    page = nullptr;
}

}  // namespace

// Built at the first call and shared by the whole process, so the pages, bars and separate windows
// can be reached without passing them around.
WindowObjects& windowObjects() {
    static WindowObjects objects;
    return objects;
}

// The order of the steps matters: the history is opened before the controller is created, the
// controller before the panels that receive it, and the form before the panels that are built into
// its zones.
MainWindow::MainWindow(int threadCount, const QString& dataDir, const QString& tempDir,
                       std::unique_ptr<EngineAccess> engineAccess)
    : QMainWindow(nullptr), threadCount_(threadCount), dataDir_(dataDir), tempDir_(tempDir) {
    setObjectName("MainWindow");
    // Registered before the other parts are made, so instance() already answers while they are
    // being constructed.
    windowObjects().mainWindow = this;

    // A failure is logged and the start goes on. storeResult checks that the history is open, so
    // it then skips saving if the database could not be opened.
    if (!QDir().mkpath(dataDir_)) {
        qCritical().noquote() << "Failed to create persistent storage path" << dataDir_;
    }
    restrictToOwner(dataDir_);
    history_ = std::make_unique<HistoryDatabase>(AppPaths::instance().historyPath());
    upgradeDataFiles(AppPaths::instance(), *history_);

    controller_ = new ApplicationController(this, std::move(engineAccess));
    connect(this, &MainWindow::forceCancelSignal, controller_, &ApplicationController::forceCancel);
    // The window owns the delegate and the controller gets a plain pointer to it.
    delegate_ = std::make_unique<Delegate>(controller_);
    controller_->setDelegate(delegate_.get());

    setFixedSize(kWidth, kHeight);
    buildForm();
    // resizeDpi, called further down, uses motion_ without a check, so it must exist by then. The
    // first resizeEvent does no harm before that, since it only starts a timer.
    motion_ = new MotionController;
    motion_->setParent(this);

    WindowObjects& objects = windowObjects();
    objects.overlay = new FrontOfAll(form_.frontOfAll, this, controller_);
    objects.hardwareInfos = new HardwareInfos(form_.infos, this);
    objects.coosTooltip = new CoosTooltip(form_.coosTooltip, this);
    objects.bottomBar = new RootMenuBottom(form_.rootMenuBottom, this, controller_);
    objects.topBar = new RootMenuTop(form_.rootMenuTop, this, controller_);
    objects.rootMenu = new RootMenus(form_.rootMenu, this, controller_);

    // With the 80 high top bar from buildForm this gives 50, so the menu's upper 30 pixels overlap
    // the bar. showMainMenu and mainMenuClosed move the menu along this same height.
    objects.rootMenuY = form_.rootMenuTop->height() - 30;
    form_.results->hide();
    form_.coosTooltip->hide();

    setWindowIcon(QIcon(":/src/logo.png"));
    setWindowTitle("zelto");
    QPalette background = palette();
    background.setBrush(QPalette::All, QPalette::Window, QColor("#f5f9fc"));
    setPalette(background);
    setAutoFillBackground(true);

    // Each raise puts a zone above those before it, so the list reads from bottom to top. The
    // bottom bar, the overlay and the pointer are raised afterwards and end up above the whole
    // list, while the location choice goes to the very bottom until openCoosChoice raises it.
    for (QWidget* raised : {form_.encapsuler, form_.prevPage, form_.results, form_.rootMenuTop,
                            form_.infos, form_.coosTooltip, form_.rootMenu}) {
        raised->raise();
    }
    // Parked just left of the window, at x -320 with the width from buildForm, from where
    // showMainMenu slides it to 0.
    form_.rootMenu->move(-form_.rootMenu->width(), objects.rootMenuY);
    form_.rootMenuBottom->raise();
    form_.frontOfAll->raise();
    form_.infos->hide();
    form_.coosChoice->lower();
    form_.coosChoice->hide();
    form_.philactere->raise();
    form_.philactere->hide();

    form_.prevPage->move(kWidth, form_.rootMenuTop->height());
    form_.prevPage->hide();
    form_.prevPage->setGraphicsEffect(nullptr);
    form_.loader->stop();
    form_.loaderText->clear();
    form_.miseryRightOut->setStyleSheet("background-color:#FFF");
    // The strip can lie over live pages, so mouse events pass through it to the widgets below.
    form_.prevPage->setAttribute(Qt::WA_TransparentForMouseEvents);

    objects.overlay->showPanel(OverlayMode::StartUpProgress, "Loading");
    resizeDpi();

    // The English texts are loaded but not installed. translateKey installs them for the moment of
    // a lookup that found nothing in the chosen language.
    const QString english = QCoreApplication::applicationDirPath() + "/translations/zeltoGui_en.qm";
    if (!englishTranslator_.load(english)) {
        // The keys themselves show where a text is missing.
        qWarning().noquote() << "No English texts at" << english;
    }

    controller_->pendingAction = ApplicationController::Gui;
    // The engine is bound once the window has had its first events. The timer
    // is named so that a test that binds the engine itself can stop it.
    auto* bind = new QTimer(this);
    bind->setObjectName("engineBindTimer");
    bind->setSingleShot(true);
    connect(bind, &QTimer::timeout, controller_, &ApplicationController::initRefs);
    bind->start(100);
}

MainWindow::~MainWindow() {
    // Comes first, because it cuts the connections of slides still running; their end handlers use
    // form_ and the shared objects through this window.
    slideEnds_.reset();
    markInteraction();
    closeExternalWindow();
    // The translators are members of this window, so the application must let go of them before
    // they are destroyed. Removing one that is not installed does nothing.
    QCoreApplication::removeTranslator(&languageTranslator_);
    QCoreApplication::removeTranslator(&englishTranslator_);
    // Cleared only if this window is still the registered one; a window created later keeps its
    // entry.
    if (windowObjects().mainWindow == this) {
        windowObjects().mainWindow = nullptr;
    }
}

// Null before a window has been created and after the registered one is destroyed.
MainWindow* MainWindow::instance() {
    return windowObjects().mainWindow;
}

// Several of these geometries are starting values. The page area is made at 210, 90 with 990 by
// 361, for instance, and resizeDpi sets it to 0, 80 with 1000 by 550 before the constructor ends.
void MainWindow::buildForm() {
    auto* central = new QWidget(this);
    central->setObjectName("centralWidget");
    central->setFixedSize(kWidth, kHeight);
    setCentralWidget(central);
    form_.centralWidget = central;

    form_.frontOfAll = zone(central, "ZONE_FrontOfAll", {30, 30, 311, 621});
    // The strip holds two parts side by side: the saved page picture, 1000 wide, and the loading
    // panel, 350 wide, which together make its 1350.
    form_.prevPage = zone(central, "ZONE_prevPage", {-400, 70, 1350, 550});
    form_.saved = label(form_.prevPage, "PICT_saved", {0, 0, 1000, 550});
    form_.miseryRightOut = label(form_.prevPage, "PICT_misery_rightOut", {1000, 30, 350, 386});
    form_.loaderText = label(form_.prevPage, "TXT_loader", {920, 270, 281, 26});
    form_.loaderText->setText("...");
    QFont caption("Roboto");
    caption.setPointSize(14);
    form_.loaderText->setFont(caption);
    form_.loader = new Loader(form_.prevPage);
    form_.loader->setObjectName("LOADER_");
    form_.loader->setGeometry(1020, 180, 80, 80);
    form_.infos = zone(central, "ZONE_infos", {8, 420, 971, 210});
    form_.rootMenuBottom = zone(central, "ZONE_RootMenuBottom", {0, 630, 1000, 50});
    form_.rootMenu = zone(central, "ZONE_RootMenu", {0, 80, 320, 580});
    form_.rootMenuTop = zone(central, "ZONE_RootMenuTop", {0, 0, 1000, 80});
    form_.encapsuler = zone(central, "ZONE_encapsuler", {210, 90, 990, 361});
    form_.results = zone(central, "ZONE_results", {0, 80, 1000, 550});
    form_.coosTooltip = zone(central, "ZONE_coosTooltip", {245, 375, 450, 247});
    form_.coosChoice = zone(central, "ZONE_CoosChoice", {0, 50, 1000, 630});
    // A child of the central widget rather than of a panel, so it can be raised over whichever
    // panel it points from.
    form_.philactere = new SVG(central);
    form_.philactere->setObjectName("TXT_philactere");
    form_.philactere->setGeometry(490, 490, 21, 12);

    QFont symbols("Webdings");
    // setFont copies the font, so the window keeps the default style strategy and the antialiasing
    // preference set next reaches the overlay zone alone.
    setFont(symbols);
    symbols.setStyleStrategy(QFont::PreferAntialias);
    form_.frontOfAll->setFont(symbols);
}

// Pages ----------------------------------------------------------------------

zelto::TestType MainWindow::runningTestType() const {
    // None when the engine holds no test, so callers need not handle the empty case themselves.
    const std::optional<zelto::Test> test = controller_->engineAccess().test();
    return test ? test->config().type() : zelto::TestType::None;
}

// Returns false if the page was already the current one and true after a switch, which
// openMenuPage uses to tell the two apart. The running test type is read once, so closing, the top
// bar and the new page work from the same value.
bool MainWindow::showPage(PageCode code) {
    const zelto::TestType testType = runningTestType();
    WindowObjects& objects = windowObjects();
    if (code == currentPage_) {
        // Asking again for the open speed page brings it back to its plain state instead of
        // building it anew, so the page keeps what it holds.
        if (code == PageCode::Speed && objects.speedPage) {
            objects.speedPage->closeServerChoice();
            objects.speedPage->retranslate();
        }
        return false;
    }
    // Must run before currentPage_ changes, because it decides by that field what to close.
    closeCurrentPage(code);
    form_.results->hide();
    previousPage_ = currentPage_;
    currentPage_ = code;
    deleteChildren(form_.encapsuler);

    // A full test passes through several pages, so the top bar keeps its mode and its progress
    // icons from one to the next; otherwise they start afresh.
    if (testType != zelto::TestType::Full) {
        if (RootMenuTop* topBar = objects.topBar) {
            topBar->setMode(zelto::TestType::None);
            topBar->resetProgressIcons();
        }
    }
    createPage(code, testType);
    return true;
}

void MainWindow::closeCurrentPage(PageCode nextCode) {
    WindowObjects& objects = windowObjects();
    // Used for Speed and for Results, since results can lie over a speed page. The server choice
    // is closed while the page can still be reached through the shared pointer.
    const auto closeSpeedPage = [&objects] {
        if (objects.speedPage) {
            objects.speedPage->closeServerChoice();
        }
        closePage(objects.speedPage);
    };
    switch (currentPage_) {
        case PageCode::Speed:
            closeSpeedPage();
            break;
        case PageCode::Browse:
            closePage(objects.browsePage);
            break;
        case PageCode::Streaming:
            closePage(objects.streamingPage);
            break;
        case PageCode::FullResults:
            closePage(objects.fullResults);
            closePage(objects.resultsPage);
            break;
        case PageCode::History:
            closePage(objects.historyPage);
            break;
        case PageCode::Account:
            // Account stands for two pages, and createPage builds one of them. Closing both is
            // harmless, as closePage on a null pointer just sets it to null again.
            closePage(objects.userPage);
            closePage(objects.accountPage);
            break;
        case PageCode::Contact:
            closePage(objects.contactPage);
            break;
        case PageCode::About:
            // The page gives up its web view while it still exists; after closePage the shared
            // pointer is null and could no longer reach it.
            if (objects.aboutPage) {
                objects.aboutPage->releaseWebView();
            }
            closePage(objects.aboutPage);
            break;
        case PageCode::Settings:
            closePage(objects.settingsPage);
            break;
        // showResults switches to this code without closing the test page beneath, so leaving it
        // must close whichever test page is there. The results page is kept when the full results
        // come next.
        case PageCode::Results:
            if (nextCode != PageCode::FullResults) {
                closePage(objects.resultsPage);
            }
            closeSpeedPage();
            closePage(objects.streamingPage);
            closePage(objects.browsePage);
            break;
        default:
            break;
    }
}

void MainWindow::createPage(PageCode code, zelto::TestType runningTestType) {
    WindowObjects& objects = windowObjects();
    RootMenuTop* topBar = objects.topBar;
    QWidget* area = form_.encapsuler;
    QWidget* page = nullptr;
    switch (code) {
        // Not a page of its own: the stored start type is turned into a menu entry, \"Browse\"
        // into \"browse\" for example, and selected. An unknown type selects nothing. It returns
        // because page is still null and the lines after the switch use it.
        case PageCode::LastTestType: {
            static const QHash<QString, QString> kMenuNames = {
                {"Full", "full"}, {"Browse", "browse"}, {"Stream", "stream"}, {"Speed", "speed"}};
            const QString name = kMenuNames.value(controller_->appSettings->startType());
            if (!name.isEmpty() && objects.rootMenu) {
                objects.rootMenu->selectByName(name);
            }
            return;
        }
        case PageCode::Speed:
            page = objects.speedPage = new PageSpeedTest(area, this, controller_);
            topBar->setMode(runningTestType);
            topBar->resetProgressIcons();
            break;
        case PageCode::Browse:
            page = objects.browsePage = new PageBrowseTest(area, this, controller_);
            // During a full test this page is one stage of it, so the bar stays in full mode with
            // its icons. Streaming follows the same rule.
            if (runningTestType != zelto::TestType::Full) {
                topBar->setMode(zelto::TestType::Browse);
                topBar->resetProgressIcons();
            }
            break;
        case PageCode::Streaming:
            page = objects.streamingPage = new PageStreamingTest(area, this, controller_);
            if (runningTestType != zelto::TestType::Full) {
                topBar->setMode(zelto::TestType::Streaming);
                topBar->resetProgressIcons();
            }
            break;
        case PageCode::FullResults:
            page = objects.fullResults = new ResultsFull(area, this, controller_);
            topBar->setMode(zelto::TestType::Full);
            break;
        case PageCode::History:
            page = objects.historyPage = new PageHistory(area, this, controller_);
            topBar->hideProgress();
            topBar->clicFull(true);
            break;
        case PageCode::Account:
            // The user name shown in the menu decides: with a name the user page is built and
            // filled, without one the account page.
            if (objects.rootMenu && !objects.rootMenu->userName().isEmpty()) {
                auto* user = new PageUser(area, this, controller_);
                objects.userPage = user;
                user->setUser();
                page = user;
            } else {
                page = objects.accountPage = new PageAccount(area, controller_, this);
            }
            topBar->hideProgress();
            break;
        case PageCode::Contact:
            page = objects.contactPage = new PageContact(area, this, controller_);
            topBar->hideProgress();
            break;
        case PageCode::About:
            page = objects.aboutPage = new PageInfo(area, this, controller_);
            topBar->hideProgress();
            break;
        case PageCode::Settings:
            page = objects.settingsPage = new PageParameters(area, this, controller_);
            topBar->hideProgress();
            break;
        default:
            return;
    }
    // Qt leaves a child hidden when it is added to a parent that is already visible, so the page
    // must be shown explicitly after it has been given the area's size.
    page->setGeometry(area->rect());
    page->show();
}

// The common part comes first: the subtitle is cleared, the menu closes and the about page's web
// window goes. Then the name picks a page or a test. A name that matches nothing ends after that
// common part, with the history tabs turned off.
void MainWindow::openMenuPage(const QString& name) {
    if (form_.centralWidget == nullptr) {
        return;
    }
    WindowObjects& objects = windowObjects();
    RootMenuTop* topBar = objects.topBar;
    topBar->setSubtitle(QString());
    showMainMenu(false);
    if (objects.aboutPage && objects.webViewWindow) {
        closeExternalWindow();
    }

    static const QHash<QString, QPair<PageCode, zelto::TestType>> kTests = {
        {"speed", {PageCode::Speed, zelto::TestType::Speed}},
        {"browse", {PageCode::Browse, zelto::TestType::Browse}},
        {"stream", {PageCode::Streaming, zelto::TestType::Streaming}}};
    static const QHash<QString, QString> kTestNames = {
        {"full", "Full"}, {"speed", "Speed"}, {"browse", "Browse"}, {"stream", "Stream"}};
    const QHash<QString, PageCode> pages = {{"parameters", PageCode::Settings},
                                            {"infos", PageCode::About},
                                            {"contact", PageCode::Contact},
                                            {"account", PageCode::Account}};

    if (pages.contains(name)) {
        controller_->pendingAction = ApplicationController::Gui;
        // Choosing the entry of the page already open leaves it alone, so what was typed into a
        // form is not lost.
        if (currentPage_ != pages.value(name)) {
            if (name == "infos") {
                objects.overlay->showPanel(OverlayMode::BusyLoader, "Loading");
            }
            showPage(pages.value(name));
        }
    } else if (name == "history") {
        controller_->pendingAction = ApplicationController::Gui;
        if (currentPage_ == PageCode::History) {
            return;
        }
        form_.results->hide();
        showPage(PageCode::History);
        // The strip is 1350 wide, so at x 2000 the saved picture is clipped away and a later slide
        // does not show it.
        form_.saved->move(2000, 0);
    } else if (name == "full") {
        controller_->pendingAction = ApplicationController::Gui;
        controller_->launchTest("Full");
        if (!showPage(PageCode::Speed)) {
            return;
        }
        controller_->runPendingAction();
        topBar->setMode(zelto::TestType::Full);
    } else if (kTests.contains(name)) {
        controller_->pendingAction = ApplicationController::Gui;
        // The order counts: the pending action is reset, launchTest runs, the page is built, and
        // only then is the pending action carried out, so it finds its page in place.
        controller_->launchTest(kTestNames.value(name));
        showPage(kTests.value(name).first);
        controller_->runPendingAction();
        // Set last, because showPage puts the bar to None when no full test is running and would
        // undo an earlier setting.
        topBar->setMode(kTests.value(name).second);
    }
    if (kTestNames.contains(name)) {
        topBar->resetProgressIcons();
    }
    topBar->showHistoryTabs(name == "history");
}

// Marks Results as the current page while the test page stays underneath, so that the next
// showPage knows to close both. For the full results showPage runs at once: coming from Speed,
// previousPage_ is first Speed and then Results, and currentPage_ ends as FullResults.
void MainWindow::showResults(PageCode code) {
    WindowObjects& objects = windowObjects();
    objects.topBar->showTestEvent(zelto::ZeltoEventNone);
    previousPage_ = currentPage_;
    currentPage_ = PageCode::Results;
    if (code == PageCode::FullResults) {
        showPage(PageCode::FullResults);
        newResultsPage();
    } else if (code == PageCode::Speed && objects.speedPage) {
        objects.speedPage->hideGauge();
    }
    // Comes after showPage, which hides this zone on each switch.
    form_.results->show();
    // Over the pages, under the bars and the menu, as the window stacked it:
    // raised to the top it would hide the menu's entries when the menu opens.
    form_.results->stackUnder(form_.rootMenuTop);
    if (PageResults* results = objects.resultsPage) {
        results->setTestType(code);
    }
}

void MainWindow::newResultsPage() {
    // The old results page is deleted at once, so the zone holds a single page when the new one is
    // built and recorded.
    deleteChildren(form_.results);
    auto* results = new PageResults(form_.results, this, controller_);
    windowObjects().resultsPage = results;
    results->setGeometry(form_.results->rect());
    results->show();
}

void MainWindow::showTcpDownload(bool flag, const QString& packetLoss, const QString& loadedLatency,
                                 const QString& loadedJitter) {
    form_.results->show();
    if (PageResults* results = windowObjects().resultsPage) {
        results->setTcpDownload(flag, packetLoss, loadedLatency, loadedJitter);
    }
}

void MainWindow::showTcpUpload(bool flag, const QString& loadedLatency,
                               const QString& loadedJitter) {
    form_.results->show();
    if (PageResults* results = windowObjects().resultsPage) {
        results->setTcpUpload(flag, loadedLatency, loadedJitter);
    }
}

// A result is kept if it is present, finished with status OK and has an id other than 0, and the
// history is open. Otherwise it is dropped without a message.
void MainWindow::storeResult(const std::optional<zelto::TestResult>& result) {
    if (history_ && history_->isOpen() && result && result->globalStatus() == zelto::TestStatusOk &&
        result->resultId() != 0) {
        history_->insertResult(*result);
    }
}

void MainWindow::removeCheckedHistoryCells() {
    if (PageHistory* history = windowObjects().historyPage) {
        history->removeCheckedCells();
    }
}

// Language -------------------------------------------------------------------

void MainWindow::loadTranslation(const QString& language) {
    // The old language is taken out before the same translator object is loaded again. With \"fr\"
    // the file is zeltoGui_fr.qm. If it cannot be loaded the translator stays empty and
    // uninstalled, and translateKey falls back to English.
    QCoreApplication::removeTranslator(&languageTranslator_);
    const QString path = QCoreApplication::applicationDirPath() + "/translations/" +
                         QString("zeltoGui_%1.qm").arg(language);
    if (languageTranslator_.load(path)) {
        QCoreApplication::installTranslator(&languageTranslator_);
    } else {
        qDebug().noquote() << path << "not found";
    }
    // Sent after a failed load too, since the texts change to the fallback in that case.
    emit updateLanguage();
}

QString MainWindow::translateKey(const QString& key, bool htmlBreaks) {
    const QByteArray source = key.toUtf8();
    QString text = QCoreApplication::translate("MainWindow", source.constData());
    // An untranslated key falls back to English (the translator installed
    // last is asked first); without an English file it stays the key.
    if (text == key && !englishTranslator_.isEmpty()) {
        QCoreApplication::installTranslator(&englishTranslator_);
        text = QCoreApplication::translate("MainWindow", source.constData());
        QCoreApplication::removeTranslator(&englishTranslator_);
        // Puts the chosen language back as the translator installed last, hence the first one
        // asked. It is skipped when no language file was loaded.
        if (!languageTranslator_.isEmpty()) {
            QCoreApplication::removeTranslator(&languageTranslator_);
            QCoreApplication::installTranslator(&languageTranslator_);
        }
    }
    // Removes each dollar sign with the one character after it, so \"a$1b\" becomes \"ab\". A
    // dollar at the very end of the text has nothing after it and stays.
    static const QRegularExpression markers("\\$.");
    text.remove(markers);
    // For texts shown as HTML, where a plain line feed counts as a space.
    if (htmlBreaks) {
        text.replace("\n", "<br/>");
    }
    return text;
}

// Input and diagnostics --------------------------------------------------------

void MainWindow::onInputFocus() {
    if (PageContact* contact = windowObjects().contactPage) {
        contact->beforeValid();
    }
    if (PageAccount* account = windowObjects().accountPage) {
        account->stopBlink();
    }
}

void MainWindow::markInteraction() {
    lastInteraction_ = QDateTime::currentMSecsSinceEpoch();
}

void MainWindow::log(const QString&) {}

void MainWindow::toggleLog() {}

void MainWindow::closing() {}

// Ends the process on the spot with status 0: no destructors, no exit handlers and no closeEvent
// run, so whatever must be saved has to be written before the call.
void MainWindow::quitImmediately() {
    ::_exit(0);
}

// Window ---------------------------------------------------------------------

void MainWindow::resizeDpi() {
    // The size is fixed first and then measured: at 1000 by 680 both factors are 1, and the second
    // setFixedSize gives the same size again. An unchanged size brings no new resizeEvent, which
    // would otherwise call this method again a second later.
    setFixedSize(kWidth, kHeight);
    const float width = static_cast<float>(this->width());
    const float height = static_cast<float>(this->height());
    const float widthFactor = static_cast<float>(1000.0 / static_cast<double>(width));
    const float heightFactor = static_cast<float>(680.0 / static_cast<double>(height));
    setFixedSize(static_cast<int>(1000 * widthFactor), static_cast<int>(680 * heightFactor));
    currentSize_ = size();
    motion_->setup(this, controller_, currentSize_.width());
    const int topBarHeight = form_.rootMenuTop->height();
    // The overlay covers the whole window, while the pages and results fill the space between the
    // bars: the top bar's 80 plus 550 gives 630, where the 50 high bottom bar begins and runs down
    // to 680.
    form_.frontOfAll->setGeometry(0, 0, currentSize_.width(), currentSize_.height());
    form_.encapsuler->setGeometry(0, topBarHeight, 1000, 550);
    form_.results->setGeometry(0, topBarHeight, 1000, 550);
    form_.rootMenuBottom->resize(1000, 50);
    placeExternalWindows("resizeDpi");
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Each resize starts its own timer. The window is the timer's context, so the call is dropped
    // if the window is destroyed within that second.
    QTimer::singleShot(1000, this, &MainWindow::resizeDpi);
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // The separate windows have their own screen positions and do not follow this one, so they are
    // anchored again after each move.
    placeExternalWindows("moveEvent");
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) {
        return;
    }
    // Passes only on the return from minimised to a normal or maximised window. Other changes,
    // such as normal to maximised, stop here.
    const Qt::WindowStates old = static_cast<QWindowStateChangeEvent*>(event)->oldState();
    if (old != Qt::WindowMinimized || (windowState() & ~Qt::WindowMaximized) != 0) {
        return;
    }
    emit unminized();
    if (RootMenuTop* topBar = windowObjects().topBar) {
        topBar->hoverChanged("BUTTON_rootMenu");
    }
    // During a browsing test the web window is shown and placed again. In the other case the menu
    // is closed, a little later, once the window has had time to settle.
    if (controller_->testsActive() && windowObjects().browsePage) {
        setExternalWindowVisible(true, "changeEvent");
    } else {
        QTimer::singleShot(100, this, [this] { showMainMenu(false); });
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    closing_ = true;
    // Tests are stopped before the engine that runs them. In this branch the program outlives the
    // window: the event loop goes on until the engine's report.
    if (controller_->engineRunning()) {
        EngineAccess& engine = controller_->engineAccess();
        if (engine.info().testsActive()) {
            engine.stopTests("Application closed");
        }
        // The loop ends when the engine reports that it has stopped.
        engine.stopEngine();
    } else {
        // Nothing will report a stop: end the loop now, so that no hidden
        // process keeps the single-instance socket.
        QCoreApplication::quit();
    }
    markInteraction();
    // Closed here rather than at the end of the program, since the loop may run on for a while and
    // the separate windows should not outlast the main one.
    closeExternalWindow();
    closeServerChoice();
    event->accept();
}

}  // namespace app
