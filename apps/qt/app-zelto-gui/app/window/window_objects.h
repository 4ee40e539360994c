// The objects of the main window that every part of the program reaches
// directly: the overlay, the bars, the panels, the page shown and the separate
// windows. Each pointer is null while its object does not exist (it clears
// itself when the object is destroyed); callers check before every call.
// GUI thread only.
#pragma once

#include <QPointer>

class CoosTooltip;
class FrontOfAll;
class HardwareInfos;
class NoBorder3D;
class NoBorderWindow;
class PageAccount;
class PageBrowseTest;
class PageContact;
class PageCoosChoice;
class PageHistory;
class PageInfo;
class PageParameters;
class PageResults;
class PageSpeedTest;
class PageStreamingTest;
class PageUser;
class ResultsFull;
class RootMenuBottom;
class RootMenuTop;
class RootMenus;

namespace app {

class MainWindow;

struct WindowObjects {
    MainWindow* mainWindow = nullptr;
    QPointer<FrontOfAll> overlay;
    QPointer<HardwareInfos> hardwareInfos;
    QPointer<CoosTooltip> coosTooltip;
    QPointer<RootMenuBottom> bottomBar;
    QPointer<RootMenuTop> topBar;
    QPointer<RootMenus> rootMenu;
    // Top bar height - 30.
    int rootMenuY = 50;

    QPointer<PageSpeedTest> speedPage;
    QPointer<PageBrowseTest> browsePage;
    QPointer<PageStreamingTest> streamingPage;
    QPointer<ResultsFull> fullResults;
    QPointer<PageResults> resultsPage;
    QPointer<PageHistory> historyPage;
    QPointer<PageUser> userPage;
    QPointer<PageAccount> accountPage;
    QPointer<PageContact> contactPage;
    QPointer<PageInfo> aboutPage;
    QPointer<PageParameters> settingsPage;
    QPointer<PageCoosChoice> coosChoicePage;

    QPointer<NoBorderWindow> webViewWindow;
    QPointer<NoBorder3D> globeWindow;
    bool coosChoiceOpen = false;
};

WindowObjects& windowObjects();

}  // namespace app
