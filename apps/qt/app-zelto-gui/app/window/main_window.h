// app::MainWindow: the program's only top-level window and the hub of the
// GUI. It builds the fixed 1000 x 680 form with its zones, creates the
// application controller with the engine delegate, the overlay, the bars, the
// panels, opens the history database, runs the start-up upgrade of data
// files, loads translations and switches the content area between pages by
// page code. It also keeps the separate frameless windows (web view, globe)
// over the widgets they belong to, slides the root menu and the panels, and
// dispatches pointer hover to the bars and the menu. Closing it stops running
// tests and the engine; the event loop ends when the engine has stopped.
//
//   main_window.cpp       construction, pages, language, closing
//   floating_windows.cpp  separate windows, panels, root menu, transitions,
//                         hover dispatch
//
// Pages are shown by their PageCode (page_code.h). GUI thread only.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QTranslator>
#include <memory>
#include <optional>

#include "app/window/page_code.h"
#include "engine/api/test_result/test_result.h"
#include "engine/api/test_type.h"
#include "shell/frame_clock.h"

class Loader;
class MotionController;
class QLabel;
class QPropertyAnimation;
class SVG;

namespace app {

class ApplicationController;
class Delegate;
class EngineAccess;
class HistoryDatabase;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // The zones of the form (children of the central widget unless noted).
    struct Form {
        QWidget* centralWidget = nullptr;
        QWidget* frontOfAll = nullptr;      // ZONE_FrontOfAll: the overlay
        QWidget* prevPage = nullptr;        // ZONE_prevPage: transition strip
        QLabel* saved = nullptr;            // PICT_saved, in the strip
        QLabel* miseryRightOut = nullptr;   // PICT_misery_rightOut, in the strip
        QLabel* loaderText = nullptr;       // TXT_loader, in the strip
        Loader* loader = nullptr;           // LOADER_, in the strip
        QWidget* infos = nullptr;           // ZONE_infos: hardware panel
        QWidget* rootMenuBottom = nullptr;  // ZONE_RootMenuBottom
        QWidget* rootMenu = nullptr;        // ZONE_RootMenu
        QWidget* rootMenuTop = nullptr;     // ZONE_RootMenuTop
        QWidget* encapsuler = nullptr;      // ZONE_encapsuler: the page shown
        QWidget* results = nullptr;         // ZONE_results
        QWidget* coosTooltip = nullptr;     // ZONE_coosTooltip
        QWidget* coosChoice = nullptr;      // ZONE_CoosChoice
        SVG* philactere = nullptr;          // TXT_philactere: panels' pointer
    };

    // `engineAccess` replaces the process's engine (tests).
    MainWindow(int threadCount, const QString& dataDir, const QString& tempDir,
               std::unique_ptr<EngineAccess> engineAccess = nullptr);
    ~MainWindow() override;

    static MainWindow* instance();

    QString dataDir() const { return dataDir_; }
    QString tempDir() const { return tempDir_; }
    HistoryDatabase* historyDatabase() const { return history_.get(); }
    bool isClosing() const { return closing_; }
    bool isMainMenuOpen() const { return rootMenuOpen_; }
    int threadCount() const { return threadCount_; }
    ApplicationController* controller() const { return controller_; }
    Delegate* engineDelegate() const { return delegate_.get(); }
    MotionController* motionController() const { return motion_; }
    // Paced while a test runs.
    shell::FrameClock& frameClock() { return *frameClock_; }
    const Form& form() const { return form_; }
    PageCode currentPageCode() const { return currentPage_; }
    PageCode previousPageCode() const { return previousPage_; }
    void setCurrentPageCode(PageCode code) { currentPage_ = code; }
    void setPreviousPageCode(PageCode code) { previousPage_ = code; }

    // The server list with its globe window is open.
    bool serverChoiceOpen = false;
    // The native window has the focus; the speed page animates its gauge
    // only while it is set.
    bool windowActive = true;

    // Pages.
    bool showPage(PageCode code);
    void openMenuPage(const QString& name);
    void showResults(PageCode code);
    void newResultsPage();
    void showTcpDownload(bool flag, const QString& packetLoss, const QString& loadedLatency,
                         const QString& loadedJitter);
    void showTcpUpload(bool flag, const QString& loadedLatency, const QString& loadedJitter);
    void storeResult(const std::optional<zelto::TestResult>& result);
    void removeCheckedHistoryCells();

    // Language.
    void loadTranslation(const QString& language);
    QString translateKey(const QString& key, bool htmlBreaks = false);

    // Input and diagnostics.
    void dispatchHover(QObject* entered);
    void onInputFocus();
    void markInteraction();
    void log(const QString& text);

    // Transitions and the results loader.
    void slideOutTransition();
    void hideLoader();
    void toggleResultsLoading(bool hide);

    // Root menu and panels.
    void showMainMenu(bool open);
    void swapHardwareInfo(bool show, bool fromButton);
    void swapCoosTooltip(bool show, bool fromButton);
    void showMapTooltip(int x, int y, const QString& colour, bool onGlobe);
    void openCoosChoice(bool open);
    void raiseZone(bool frontOfAll);
    bool coosTooltipOpen() const { return coosTooltipOpen_; }
    bool hardwareInfoOpen() const { return hardwareInfoOpen_; }

    // Separate windows.
    QWidget* openExternalWindow(QWidget* parent, QWidget* anchor, bool noInteraction, bool create);
    QWidget* openGlobeWindow(QWidget* parent, QWidget* anchor);
    void placeExternalWindows(const QString& caller);
    void setExternalWindowVisible(bool visible, const QString& caller);
    void set3DViewVisible(bool visible, const QString& caller);
    void closeExternalWindow();
    void closeServerChoice();
    void updateGlobe();

signals:
    void forceCancelSignal();
    void updateLanguage();
    void unminized();

public slots:
    void resizeDpi();
    void toggleLog();
    void hideTransition();
    void closing();
    void mainMenuClosed();
    void quitImmediately();

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildForm();
    void closeCurrentPage(PageCode nextCode);
    void createPage(PageCode code, zelto::TestType runningTestType);
    zelto::TestType runningTestType() const;
    void freezeExternalWindows();
    // Makes the web-view window visible again over the about page, or else
    // the globe window over the server list, after a panel or the menu.
    void restoreExternalWindows();
    bool aboutPageLoading() const;

    int threadCount_;
    ApplicationController* controller_ = nullptr;
    std::unique_ptr<Delegate> delegate_;
    qint64 lastInteraction_ = 0;
    QSize currentSize_;
    bool rootMenuOpen_ = false;
    bool coosTooltipOpen_ = false;
    bool hardwareInfoOpen_ = false;
    QString dataDir_;
    QString tempDir_;
    std::unique_ptr<HistoryDatabase> history_;
    bool closing_ = false;
    MotionController* motion_ = nullptr;
    Form form_;
    QTranslator languageTranslator_;
    QTranslator englishTranslator_;
    PageCode currentPage_ = PageCode::None;
    PageCode previousPage_ = PageCode::None;
    QPointer<QPropertyAnimation> menuSlideOut_;
    // Receives the ends of this window's slides. A slide still running stops
    // when its widget is destroyed, after this window has stopped being one;
    // destroying the receiver first drops those ends.
    std::unique_ptr<QObject> slideEnds_ = std::make_unique<QObject>();
    std::unique_ptr<shell::FrameClock> frameClock_ = std::make_unique<shell::FrameClock>(*this);
};

}  // namespace app
