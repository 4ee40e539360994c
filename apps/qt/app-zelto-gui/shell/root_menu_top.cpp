/*
 * Builds the top bar once, then changes styles, visibility and stacking as engine events, page
 * switches and pointer entries arrive. An event code becomes an icon style and a subtitle in
 * testEventLook; while the controller has a test, showTestEvent goes on to the stop button and
 * setMode. The lower band is shared, so setMode hides the history tabs and showHistoryTabs hides
 * the progress row. The chosen tab is kept as its button's object name, which resetHistoryTabs
 * skips and hoverChanged compares with. A cancel stores its time so that the next pointer entry
 * does not open the menu straight away.
 */
#include "shell/root_menu_top.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <array>
#include <initializer_list>
#include <optional>

#include "app/controller/application_controller.h"
#include "app/controller/engine_access.h"
#include "app/window/main_window.h"
#include "app/window/window_objects.h"
#include "engine/api/event_type.h"
#include "history/page_history.h"
#include "shell/form_child.h"
#include "shell/style/app_fonts.h"
#include "shell/style/style_sheets.h"
#include "shell/translated_key.h"

namespace shell {

// The numbers index Form::progressIcons; setMode takes the icons to show from the members and the
// row's width from the list's size.
QList<int> progressIconsOf(zelto::TestType testType) {
    using enum zelto::TestType;
    switch (testType) {
        case SpeedDownload:
            return {0};
        case SpeedUpload:
            return {1};
        case SpeedLatency:
            return {2};
        case Speed:
            return {0, 1, 2};
        case Browse:
            return {3};
        case Streaming:
            return {4};
        case Full:
            return {0, 1, 2, 3, 4};
        default:
            return {};
    }
}

QRect progressZoneGeometry(int iconCount, int iconSize) {
    // The extra 2 px are the row layout's left and right margins. Three icons of 24 px give a
    // width of 74 and the rectangle {911, 53, 74, 24}; no icons leave {983, 53, 2, 24}.
    const int width = iconSize * iconCount + 2;
    return {985 - width, 50 + (30 - iconSize) / 2, width, iconSize};
}

}  // namespace shell

namespace {

using shell::AppFonts;

const QString kRootMenuGlyph = QString(QChar(0xE001));
const QString kRootStopGlyph = QString(QChar(0xE065));

// The bar hears of every engine event of a test, several a second, and most
// say what it already shows: setting a style sheet again parses it and
// repolishes and repaints the widget and its children all the same.
void restyle(QWidget* widget, const QString& styleSheet) {
    if (widget->styleSheet() != styleSheet) {
        widget->setStyleSheet(styleSheet);
    }
}

// How one engine event changes the bar: the progress icon it restyles (a
// position in the row, -1 none) and the subtitle it shows (a translation
// key, or empty for an empty subtitle) when it changes the subtitle.
struct TestEventLook {
    int icon = -1;
    // Must be set whenever icon is 0 or more, because showTestEvent dereferences it without a
    // check.
    const QString* iconStyle = nullptr;
    bool changesSubtitle = false;
    const char* subtitleKey = "";
};

// An event that opens a phase turns its icon lime and names the test; the phase's statistics event
// turns the icon blue and empties the subtitle. The period events carry icon -1 and restate the
// subtitle alone. Each latency sample asks for lime again, which restyle makes cheap when it is
// already set.
TestEventLook testEventLook(unsigned code) {
    switch (code) {
        case zelto::ZeltoEventTestSpeedDownloadConnect:
            return {0, &shell::styleLightBlockLime, true, "SpeedTest"};
        case zelto::ZeltoEventTestSpeedDownloadSlowStartPeriod:
        case zelto::ZeltoEventTestSpeedDownloadRegularPeriod:
        case zelto::ZeltoEventTestSpeedUploadSlowStartPeriod:
        case zelto::ZeltoEventTestSpeedUploadRegularPeriod:
            return {-1, nullptr, true, "SpeedTest"};
        case zelto::ZeltoEventTestSpeedUploadConnect:
            return {1, &shell::styleLightBlockLime, true, "SpeedTest"};
        case zelto::ZeltoEventTestSpeedLatencyNewSample:
            return {2, &shell::styleLightBlockLime, true, "SpeedTest"};
        case zelto::ZeltoEventTestBrowseGetConfigReady:
            return {3, &shell::styleLightBlockLime, true, "Browsing"};
        case zelto::ZeltoEventTestStreamGetConfigReady:
            return {4, &shell::styleLightBlockLime, true, "Streaming"};
        case zelto::ZeltoEventTestSpeedDownloadStats:
            return {0, &shell::styleLightBlockBlue, true, ""};
        case zelto::ZeltoEventTestSpeedUploadStats:
            return {1, &shell::styleLightBlockBlue, true, ""};
        case zelto::ZeltoEventTestSpeedLatencyStatsReady:
            return {2, &shell::styleLightBlockBlue, true, ""};
        case zelto::ZeltoEventTestBrowseStats:
            return {3, &shell::styleLightBlockBlue, true, ""};
        case zelto::ZeltoEventTestStreamStats:
            return {4, &shell::styleLightBlockBlue, true, ""};
        default:
            // changesSubtitle stays false, so the subtitle is left as it is; the statistics events
            // differ by passing an empty key with the flag true.
            return {};
    }
}

QLabel* topBarLabel(QWidget* parent, const char* name, QRect geometry, const QFont& font,
                    int pixelSize, const QString& text) {
    auto* label = shell::formChild<QLabel>(parent, name, geometry);
    AppFonts::applyFont(label, font, pixelSize);
    label->setText(text);
    return label;
}

// An icon-font glyph in a label: rich text holding the character reference.
QLabel* topBarGlyph(QWidget* parent, const char* name, QRect geometry, int pixelSize,
                    const char* entity) {
    auto* label = topBarLabel(parent, name, geometry, AppFonts::instance()->icons(), pixelSize,
                              QString::fromLatin1(entity));
    // The text is a numeric character reference, which plain text would show as typed.
    label->setTextFormat(Qt::RichText);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Stacks `widgets`, siblings, from the bottom up in the order given.
}  // namespace

struct RootMenuTop::HistoryTab {
    QPushButton* button = nullptr;
    QLabel* logo = nullptr;
    QLabel* text = nullptr;
    int historyType = 0;  // page code the history page shows
    const char* titleKey = "";
};

struct RootMenuTop::Form {
    QWidget* titleZone = nullptr;
    QPushButton* rootMenu = nullptr;
    QLabel* title = nullptr;
    QLabel* version = nullptr;
    QPushButton* logo = nullptr;

    QWidget* progress = nullptr;
    // The index is the position used by progressIconsOf and TestEventLook::icon, so all three must
    // keep the same order.
    std::array<QLabel*, 5> progressIcons{};  // down, up, latency, browse, stream
    QWidget* progressBackground = nullptr;

    QWidget* subtitleZone = nullptr;
    QLabel* subtitle = nullptr;

    QWidget* historyTabs = nullptr;
    QWidget* historyBack = nullptr;
    // The constructor's connections, the clic slots and the binding in buildForm pick tabs by this
    // order.
    std::array<HistoryTab, 4> tabs;  // full, speed, browse, stream
    QFrame* historyLine = nullptr;
};

RootMenuTop::RootMenuTop(QWidget* parent, app::MainWindow* mainWindow,
                         app::ApplicationController* controller)
    : WindowBar(parent, mainWindow, controller, "RootMenuTop", 80),
      form_(std::make_unique<Form>()) {
    // Must come first: the calls below work on widgets that are null until then.
    buildForm();
    setSubtitle(QString());
    setMenuButtonState("wait");
    form_->rootMenu->raise();
    for (const HistoryTab& tab : form_->tabs) {
        // The labels lie over the tab's button and would otherwise take the clicks meant for it.
        tab.logo->setAttribute(Qt::WA_TransparentForMouseEvents);
        tab.text->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    form_->historyLine->setStyleSheet(shell::styleTextLime);
    // The version label overlaps the logo's lower edge (y 35 to 44), so it is raised after it and
    // stays readable.
    form_->logo->raise();
    form_->version->raise();

    connect(form_->rootMenu, &QPushButton::clicked, this, &RootMenuTop::cancel);
    connect(form_->tabs[0].button, &QPushButton::clicked, this, &RootMenuTop::clicFull);
    connect(form_->tabs[1].button, &QPushButton::clicked, this, &RootMenuTop::clicSpeed);
    connect(form_->tabs[2].button, &QPushButton::clicked, this, &RootMenuTop::clicBrowse);
    connect(form_->tabs[3].button, &QPushButton::clicked, this, &RootMenuTop::clicStream);
    // What the bar set up for itself was asked by nobody.
}

RootMenuTop::~RootMenuTop() = default;

void RootMenuTop::buildForm() {
    Form& f = *form_;
    AppFonts* fonts = AppFonts::instance();

    // Upper band.
    f.titleZone = shell::formChild<QWidget>(this, "ZONE_menuTop_title", {0, 0, 1000, 50});
    f.titleZone->setFixedHeight(50);
    f.titleZone->setAutoFillBackground(true);
    f.titleZone->setStyleSheet(shell::styleBackgroundDark + shell::styleTextWhite);

    f.rootMenu = shell::formChild<QPushButton>(f.titleZone, "BUTTON_rootMenu", {0, 0, 50, 50});
    f.rootMenu->setFixedSize(50, 50);
    f.rootMenu->setCursor(Qt::PointingHandCursor);
    AppFonts::applyFont(f.rootMenu, fonts->icons(), 26);

    f.title = topBarLabel(f.titleZone, "TXT_menuTop_title", {64, 0, 781, 50}, fonts->regular(), 20,
                          "...");

    f.version = topBarLabel(f.titleZone, "TXT_menuTop_version", {924, 35, 61, 13}, fonts->regular(),
                            9, "V00.00.00");
    f.version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    f.version->setStyleSheet(shell::styleTextWhite);

    f.logo = shell::formChild<QPushButton>(f.titleZone, "PICT_menuTop_logo", {880, 4, 111, 41});
    f.logo->setFlat(true);
    f.logo->setIcon(QIcon(":/src/logo_zelto_rect_darkbg.png"));
    f.logo->setIconSize({110, 40});

    // Lower band: subtitle with the progress row, or the history tabs.
    f.subtitleZone = shell::formChild<QWidget>(this, "ZONE_menuTop_subtitle", {0, 50, 1000, 30});
    f.subtitleZone->setAutoFillBackground(true);
    f.subtitle = topBarLabel(f.subtitleZone, "TXT_menuTop_subtitle", {64, 0, 601, 31},
                             fonts->regular(), 14, "...");
    f.subtitle->setTextInteractionFlags(Qt::NoTextInteraction);
    f.subtitle->setStyleSheet(shell::styleTextDark);

    // A child of the bar, not of the subtitle zone, so that it can be raised and placed on its
    // own. The geometry is provisional: setMode replaces it.
    f.progress = shell::formChild<QWidget>(this, "ZONE_menuTop_progress", {850, 52, 140, 24});
    f.progress->setStyleSheet(shell::styleLimeBlock);
    auto* row = new QHBoxLayout(f.progress);
    row->setObjectName("horizontalLayout");
    row->setSpacing(1);
    row->setContentsMargins(1, 1, 1, 1);
    const std::array<std::pair<const char*, const char*>, 5> icons = {{
        {"LOGO_down", "&#xe008;"},
        {"LOGO_up", "&#xe017;"},
        {"LOGO_lat", "&#xe00d;"},
        {"LOGO_browse", "&#xe002;"},
        {"LOGO_stream", "&#xe016;"},
    }};
    for (std::size_t i = 0; i < icons.size(); ++i) {
        QLabel* icon = topBarGlyph(f.progress, icons[i].first, {}, 15, icons[i].second);
        icon->setAutoFillBackground(true);
        icon->setTextInteractionFlags(Qt::NoTextInteraction);
        row->addWidget(icon);
        f.progressIcons[i] = icon;
    }

    f.historyTabs = shell::formChild<QWidget>(this, "ZONE_history_tabs", {0, 50, 1001, 30});
    f.historyBack = shell::formChild<QWidget>(f.historyTabs, "BACK_history", {370, 0, 631, 30});
    struct TabForm {
        const char* button;
        const char* logo;
        const char* text;
        const char* glyph;
        int x;
        int historyType;
        const char* titleKey;
    };
    // The x values step by 151, which leaves 1 px between the 150 px buttons: 378, 529, 680, 831.
    // historyType goes to PageHistory::showType, titleKey to the translation.
    const std::array<TabForm, 4> tabForms = {{
        {"BUTTON_history_full", "LOGO_history_full", "TXT_history_full", "&#xe010;", 378, 40,
         "FullTests"},
        {"BUTTON_history_speed", "LOGO_history_speed", "TXT_history_speed", "&#xe015;", 529, 10,
         "SpeedTests"},
        {"BUTTON_history_browse", "LOGO_history_browse", "TXT_history_browse", "&#xe002;", 680, 20,
         "BrowseTests"},
        {"BUTTON_history_stream", "LOGO_history_stream", "TXT_history_stream", "&#xe016;", 831, 30,
         "StreamTests"},
    }};
    for (std::size_t i = 0; i < tabForms.size(); ++i) {
        const TabForm& form = tabForms[i];
        HistoryTab& tab = f.tabs[i];
        // The button reaches from y 3 to 43 inside a zone 30 px high, so the zone clips its lowest
        // 14 px.
        tab.button =
            shell::formChild<QPushButton>(f.historyTabs, form.button, {form.x, 3, 150, 41});
        tab.button->setCursor(Qt::PointingHandCursor);
        tab.logo = topBarGlyph(f.historyTabs, form.logo, {form.x + 1, 5, 25, 25}, 15, form.glyph);
        tab.text = topBarLabel(f.historyTabs, form.text, {form.x + 31, 2, 120, 30},
                               fonts->regular(), 13, "...");
        tab.text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        tab.historyType = form.historyType;
        tab.titleKey = form.titleKey;
    }
    f.historyLine = shell::formChild<QFrame>(f.historyTabs, "LINE_history_tabs", {0, 27, 1000, 3});
    f.historyLine->setFrameShape(QFrame::HLine);
    f.historyLine->setFrameShadow(QFrame::Plain);
    f.historyLine->setLineWidth(3);

    f.progressBackground =
        shell::formChild<QWidget>(this, "ZONE_progress_background", {170, 60, 120, 32});
    f.progressBackground->setStyleSheet(shell::styleBackgroundLime);

    const auto& [full, speed, browse, stream] = f.tabs;
    // Every logo and text comes after its own button, which would otherwise hide it.
    shell::raiseInOrder({f.historyBack, stream.button, browse.button, full.button, full.logo,
                         speed.button, speed.logo, full.text, speed.text, f.historyLine,
                         stream.text, browse.logo, browse.text, stream.logo});
    // Last means topmost, so progressBackground ends above the progress row; setMode raises the
    // row again before giving both the same rectangle.
    shell::raiseInOrder(
        {f.subtitleZone, f.progress, f.historyTabs, f.titleZone, f.progressBackground});
}

void RootMenuTop::setTitle(const QString& text) {
    form_->title->setText(text);
}

void RootMenuTop::setSubtitle(const QString& text) {
    restyle(form_->subtitleZone,
            text.isEmpty() ? shell::styleBackgroundLight : shell::styleBackgroundWhite);
    form_->subtitle->setText(text);
}

void RootMenuTop::setVersionText(const QString& text, const QString& styleSheet) {
    if (!styleSheet.isEmpty()) {
        form_->version->setStyleSheet(styleSheet);
    }
    form_->version->setText(text);
}

QString RootMenuTop::versionText() const {
    return form_->version->text();
}

void RootMenuTop::setMenuButtonState(const QString& state) {
    QPushButton* button = form_->rootMenu;
    if (state == "wait") {
        restyle(button, shell::styleLimeBlock);
        button->setText(kRootMenuGlyph);
        return;
    }
    button->setText(kRootStopGlyph);
    restyle(button, state == "stop" ? shell::styleRedOnClear : shell::styleRedOnGrey);
}

void RootMenuTop::hideProgress() {
    form_->progress->hide();
    form_->progressBackground->hide();
}

// Leaves the single icons' visibility alone, so the choice made by the last setMode stands.
void RootMenuTop::resetProgressIcons() {
    for (QLabel* icon : form_->progressIcons) {
        icon->setStyleSheet(shell::styleLightBlock);
    }
    form_->progress->show();
    form_->progressBackground->show();
}

void RootMenuTop::setMode(zelto::TestType testType) {
    mode_ = testType;
    Form& f = *form_;
    f.historyTabs->hide();
    // Puts the row back over its background, which would cover it. This does not show a hidden
    // row; resetProgressIcons does.
    f.progress->raise();

    // Speed, for example, gives {0, 1, 2}: positions 0 to 2 are shown, 3 and 4 hidden, and the
    // zone is sized for three icons.
    const QList<int> chosen = shell::progressIconsOf(testType);
    // Shown or hidden once: hiding a shown icon to show it again repaints it.
    for (std::size_t position = 0; position < f.progressIcons.size(); ++position) {
        f.progressIcons[position]->setVisible(chosen.contains(static_cast<int>(position)));
    }
    const QRect zone =
        shell::progressZoneGeometry(static_cast<int>(chosen.size()), progressIconSize_);
    f.progress->setGeometry(zone);
    f.progressBackground->setGeometry(zone);
    if (chosen.isEmpty()) {
        return;
    }
    // A statistics event has just emptied the subtitle and made the band light; during a test with
    // icons it goes back to white.
    restyle(f.subtitleZone, shell::styleBackgroundWhite);
}

void RootMenuTop::showTestEvent(unsigned code) {
    // Returns before the controller is asked, so the button turns back to the menu even if it
    // still holds a test. Icon styles stay as they are.
    if (code == zelto::ZeltoEventNone) {
        setSubtitle(QString());
        setMenuButtonState("wait");
        return;
    }
    const TestEventLook look = testEventLook(code);
    // At most one icon changes per event and the others keep their style, so a finished download
    // stays blue while the upload turns lime.
    if (look.icon >= 0) {
        restyle(form_->progressIcons[static_cast<std::size_t>(look.icon)], *look.iconStyle);
    }
    if (look.changesSubtitle) {
        const QString key = QString::fromLatin1(look.subtitleKey);
        setSubtitle(key.isEmpty() ? QString() : shell::translatedKey(mainWindow_, key));
    }
    if (controller_ == nullptr) {
        return;
    }
    // Asked anew at each event, so the icons follow the test that runs now. setMode comes after
    // setSubtitle because both style the band and setMode's white must win.
    if (const std::optional<zelto::Test> test = controller_->engineAccess().test()) {
        setMenuButtonState("stop");
        setMode(test->config().type());
    }
}

// History tabs -----------------------------------------------------------------

bool RootMenuTop::historyTabsShown() const {
    // Tests the zone's own hidden flag, so the answer holds even before the window is on screen.
    return !form_->historyTabs->isHidden();
}

void RootMenuTop::showHistoryTabs(bool show) {
    Form& f = *form_;
    if (!show) {
        // Forgetting the selection lets the next selectHistoryTab take effect, even for the same
        // tab.
        selectedHistoryTab_.clear();
        f.historyTabs->hide();
        return;
    }
    f.progress->hide();
    f.progressBackground->hide();
    f.historyTabs->show();
    f.historyTabs->raise();
    for (const HistoryTab& tab : f.tabs) {
        // Until the first showing the tabs read "..."; the titles are looked up again each time.
        tab.text->setText(shell::translatedKey(mainWindow_, QString::fromLatin1(tab.titleKey)));
    }
    resetHistoryTabs();
}

void RootMenuTop::resetHistoryTabs() {
    for (const HistoryTab& tab : form_->tabs) {
        // With an empty selection no name matches and all four tabs turn grey.
        if (tab.button->objectName() != selectedHistoryTab_) {
            styleHistoryTab(tab, shell::styleTabLightGrey, shell::styleTextDark);
        }
    }
}

void RootMenuTop::styleHistoryTab(const HistoryTab& tab, const QString& buttonStyle,
                                  const QString& textStyle) {
    tab.button->setStyleSheet(buttonStyle);
    tab.logo->setStyleSheet(textStyle);
    tab.text->setStyleSheet(textStyle);
}

// The pointer aims into form_'s array, so it lives as long as the bar. Null means the name is no
// tab, which is how hoverChanged tells tabs from the rest.
const RootMenuTop::HistoryTab* RootMenuTop::historyTabNamed(const QString& buttonName) const {
    for (const HistoryTab& tab : form_->tabs) {
        if (tab.button->objectName() == buttonName) {
            return &tab;
        }
    }
    return nullptr;
}

void RootMenuTop::selectHistoryTab(const HistoryTab& tab) {
    const QString name = tab.button->objectName();
    // A second click on the selected tab does not call showType again.
    if (selectedHistoryTab_ == name) {
        return;
    }
    // Set before the reset, which skips the selected tab: going from full to speed, the reset now
    // turns full grey and the last style call makes speed lime.
    selectedHistoryTab_ = name;
    resetHistoryTabs();
    styleHistoryTab(tab, shell::styleTabLime, shell::styleTextLight);
    if (PageHistory* history = app::windowObjects().historyPage) {
        history->showType(tab.historyType);
    }
}

void RootMenuTop::clicFull(bool) {
    selectHistoryTab(form_->tabs[0]);
}

void RootMenuTop::clicSpeed(bool) {
    selectHistoryTab(form_->tabs[1]);
}

void RootMenuTop::clicBrowse(bool) {
    selectHistoryTab(form_->tabs[2]);
}

void RootMenuTop::clicStream(bool) {
    selectHistoryTab(form_->tabs[3]);
}

// Test and pointer ---------------------------------------------------------------

bool RootMenuTop::testsActive() const {
    return controller_ != nullptr && controller_->testsActive();
}

void RootMenuTop::cancel(bool) {
    if (!testsActive()) {
        return;
    }
    // hoverChanged keeps the menu shut until more than 1000 ms have passed: after a cancel at
    // 5000, an entry at 5900 is refused and one at 6100 opens it.
    lastCancelTime_ = currentTime().toMSecsSinceEpoch();
    // Shown at once, without waiting for the engine; a test event that arrives while the
    // controller still has the test sets the stop glyph again.
    setMenuButtonState("wait");
    if (mainWindow_ != nullptr) {
        Q_EMIT mainWindow_->forceCancelSignal();
    }
}

bool RootMenuTop::historyPageReady() const {
    const PageHistory* history = app::windowObjects().historyPage;
    return history != nullptr && !history->filling;
}

void RootMenuTop::hoverChanged(const QString& name) {
    const QDateTime now = currentTime();
    // A lambda, so that the question is asked afresh at each use: rememberHover may have run in
    // between.
    const auto repeat = [&] { return isHoverRepeat(name, now); };

    if (name == "BUTTON_rootMenu") {
        if (!repeat()) {
            // Qt stacks override cursors; the title and subtitle branch below takes one off again.
            QGuiApplication::setOverrideCursor(Qt::PointingHandCursor);
            if (testsActive()) {
                setMenuButtonState("stopOver");
            } else {
                setMenuButtonState("wait");
                // A click that stopped a test must not open the menu at once.
                if (now.toMSecsSinceEpoch() - lastCancelTime_ > 1000 && mainWindow_ != nullptr) {
                    mainWindow_->showMainMenu(true);
                }
            }
            rememberHover(name, now);
        }
    } else if (name == "ZONE_menuTop_subtitle" || name == "ZONE_menuTop_title") {
        if (!repeat()) {
            QGuiApplication::restoreOverrideCursor();
            setMenuButtonState(testsActive() ? "stop" : "wait");
            rememberHover(name, now);
        }
    }

    if (const HistoryTab* tab = historyTabNamed(name)) {
        if (!historyPageReady()) {
            return;
        }
        if (name == selectedHistoryTab_) {
            if (repeat()) {
                return;
            }
            // Clears the pale blue of a neighbour; the selected tab itself keeps its lime.
            resetHistoryTabs();
            lastHoverTime_ = now;
        } else {
            // Resetting first leaves this tab as the one in pale blue.
            resetHistoryTabs();
            styleHistoryTab(*tab, shell::styleTabPaleBlue, shell::styleTextDark);
        }
        lastHoverName_ = name;
        return;
    }

    // Reached for names that are not tabs, the menu button and title included; takes the hover
    // colour off the tab the pointer has left.
    if (historyPageReady() && !repeat()) {
        resetHistoryTabs();
        rememberHover(name, now);
    }
}
