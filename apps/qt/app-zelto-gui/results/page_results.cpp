/*
 * Runs the result page: a row of tabs, one content zone for the view of the selected tab, and
 * panels for the server, the score and the TCP figures. setTestType starts it by storing the type
 * and clicking a first tab; mouseClick then restyles the tabs and calls the matching open method.
 * Those methods replace the view in the zone, except openScore, which hides the zone and shows the
 * score panel. They share selectedTab and testType, so both are set before a view is opened.
 * relaunch starts the same kind of test again.
 */
#include "results/page_results.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <array>
#include <cmath>
#include <initializer_list>

#include "app/controller/application_controller.h"
#include "app/controller/engine_access.h"
#include "app/stores/application_setting.h"
#include "app/window/main_window.h"
#include "app/window/window_objects.h"
#include "pages/page_speed_test.h"
#include "results/anal_browse.h"
#include "results/anal_speed.h"
#include "results/anal_stream.h"
#include "results/compare_view.h"
#include "results/page_results_form.h"
#include "results/share_view.h"
#include "shell/display_helpers.h"
#include "shell/flag_picture.h"
#include "shell/gauges/waiting_gauge.h"
#include "shell/hover_sensitive_button.h"
#include "shell/motion.h"
#include "shell/open_address.h"
#include "shell/picture.h"
#include "shell/root_menus.h"
#include "shell/style/app_fonts.h"
#include "shell/style/palette.h"
#include "shell/style/style_sheets.h"
#include "shell/svg_view.h"

namespace {

// These names identify the tabs. Each button hands its object name to its hover target, and the
// handlers compare what they receive with these strings, so they have to match the names in the
// form.
const QString kShare = QStringLiteral("BUTTON_result_share");
const QString kCompare = QStringLiteral("BUTTON_result_compare");
const QString kAnalyse = QStringLiteral("BUTTON_result_analyse");
const QString kScore = QStringLiteral("BUTTON_result_score");

QString textColor(const QColor& color) {
    return QStringLiteral("color:") + shell::colorToRgbText(color) + QStringLiteral(";");
}

// The three widgets that make up one tab and change their style together.
struct Tab {
    QPushButton* button;
    QLabel* icon;
    QLabel* text;
};

}  // namespace

PageResults::PageResults(QWidget* parent, app::MainWindow* mainWindow,
                         app::ApplicationController* controller)
    : QWidgetWithMouse(parent),
      ui(std::make_unique<Ui::PageResults>()),
      mainWindow(mainWindow),
      controller(controller) {
    Ui::PageResults& f = *ui;
    f.setupUi(this);
    f.GRAPH_waiting->setMainWindow(mainWindow);
    for (QHoverSensitiveButton* button : {f.BUTTON_result_share, f.BUTTON_result_compare,
                                          f.BUTTON_result_analyse, f.BUTTON_result_score}) {
        button->setHoverTarget(this, button->objectName());
    }
    // Stays hidden until setTestType knows what to show.
    f.ZONE_all->hide();
    f.ZONE_tcpDown->setStyleSheet(shell::styleFrameDark);
    f.ZONE_tcpUp->setStyleSheet(shell::styleFrameDark);

    shell::AppFonts* fonts = shell::AppFonts::instance();
    const auto applyAll = [](const QFont& font, std::initializer_list<QWidget*> widgets) {
        for (QWidget* widget : widgets) {
            shell::AppFonts::applyFont(widget, font, 0);
        }
    };
    applyAll(fonts->regular(), {f.BUTTON_tcpDown, f.BUTTON_tcpUp});
    f.BUTTON_tcpDown->setStyleSheet(shell::styleButtonLink + shell::styleTextBlue);
    f.BUTTON_tcpUp->setStyleSheet(shell::styleButtonLink + shell::styleTextLime);
    // The TCP figures come later: setTcpDownload and setTcpUpload show the buttons, and a click on
    // a button then opens its panel.
    for (QWidget* hidden : std::initializer_list<QWidget*>{f.ZONE_tcpDown, f.ZONE_tcpUp,
                                                           f.BUTTON_tcpDown, f.BUTTON_tcpUp}) {
        hidden->hide();
    }
    // String-based connections are resolved by name at run time, so renaming a slot or changing
    // its bool parameter breaks the click without a compile error.
    connect(f.BUTTON_tcpDown, SIGNAL(clicked(bool)), this, SLOT(swapTcpDown(bool)));
    connect(f.BUTTON_tcpUp, SIGNAL(clicked(bool)), this, SLOT(swapTcpUp(bool)));

    // Kept in a variable because the same labels get their dark style further down. The array
    // behind the list lives as long as the variable, since the list is initialised straight from
    // the braces.
    const std::initializer_list<QWidget*> tcpLabels = {
        f.TXT_title_downLost, f.TXT_title_downLat, f.TXT_title_downJit, f.TXT_title_upLat,
        f.TXT_title_upJit,    f.TXT_val_downLost,  f.TXT_val_downLat,   f.TXT_val_downJit,
        f.TXT_val_upLat,      f.TXT_val_upJit};
    applyAll(fonts->regular(), tcpLabels);
    applyAll(fonts->icons(), {f.LOGO_result_compare, f.LOGO_result_share, f.LOGO_result_score});
    applyAll(fonts->regular(),
             {f.TXT_result_score, f.TXT_result_share, f.TXT_result_analyse, f.TXT_result_compare,
              f.TXT_result_full_score, f.TXT_serverDescAdd, f.TXT_serverDescName,
              f.TXT_serverDescCountry, f.TXT_result_full_explain, f.TXT_result_full_unit,
              f.TXT_result_full_title, f.BUTTON_result_restart});
    applyAll(fonts->icons(), {f.LOGO_result_analyse, f.LOGO_result_full, f.LOGO_IPv6_Server});

    f.LOGO_IPv6_Server->setStyleSheet(shell::styleTextBrightGreen);
    f.LOGO_IPv6_Server->setText(QString(QChar(0xE04D)));
    // The sign needs a test that already has a speed part; without one it starts hidden.
    // setServerDisplay later sets it again from its own argument.
    const std::optional<zelto::Test> test = controller->engineAccess().test();
    f.LOGO_IPv6_Server->setVisible(
        test && test->speed() &&
        shell::testShowsIpv6Sign(*test->speed(), controller->engineAccess().network()));

    for (QWidget* dark : tcpLabels) {
        dark->setStyleSheet(shell::styleTextDark);
    }
    for (QWidget* dark : {f.TXT_serverDescAdd, f.TXT_serverDescName, f.TXT_serverDescCountry,
                          f.TXT_result_compare}) {
        dark->setStyleSheet(shell::styleTextDark);
    }
    // The icons and texts belong to the tab buttons and must not catch the pointer themselves.
    // With this attribute, hover and click reach the button beneath them.
    for (QWidget* through :
         {f.LOGO_result_compare, f.LOGO_result_share, f.LOGO_result_analyse, f.LOGO_result_score,
          f.TXT_result_compare, f.TXT_result_share, f.TXT_result_analyse, f.TXT_result_score}) {
        through->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    const QStringList whiteFill{QStringLiteral("fill=\"#FFFFFF\"")};
    const QStringList plainFill{QStringLiteral("fill=\"#FFF\"")};
    const QStringList lightFill{QStringLiteral("fill=\"#FFA\"")};
    f.GRAPH_result_ZWL->load("ZWL", whiteFill, plainFill, true);
    f.GRAPH_result_ZWRB->load("ZWRB", whiteFill, plainFill, true);
    f.GRAPH_result_ZWRT->load("ZWRT", whiteFill, plainFill, true);
    f.GRAPH_result_ZWRB_->load("ZWRB", whiteFill, lightFill, true);
    f.GRAPH_result_ZWRT_->load("ZWRT", whiteFill, lightFill, true);
    f.GRAPH_result_ZWL_->load("ZWL", whiteFill, lightFill, true);

    f.BUTTON_result_restart->setStyleSheet(shell::styleButtonDark + shell::styleButtonRound);
    f.LINE_result_ZWRT->setStyleSheet(shell::styleTextLime);
    f.LOGO_result_full->setStyleSheet(textColor(shell::colorPaleBlue));
    f.TXT_result_full_score->setStyleSheet(shell::styleTextBlue);
    f.TXT_result_full_explain->setStyleSheet(shell::styleTextDark);
    f.ZONE_background->setStyleSheet(shell::styleBackgroundLight);
    f.BUTTON_result_launchSponsor->setStyleSheet(shell::styleButtonLink);

    // Among siblings, each raise goes above the ones before it, so the order of these calls is the
    // stacking order: the waiting gauge lies over the tabs, and the restart and sponsor buttons
    // lie over the gauge.
    f.ZONE_result_encapsuler->raise();
    f.LINE_result_ZWRT->raise();
    f.ZONE_result_tabs->raise();
    f.GRAPH_waiting->raise();
    f.GRAPH_waiting->playGradientArc();
    f.GRAPH_waiting->unminized();
    f.BUTTON_result_restart->raise();
    f.BUTTON_result_launchSponsor->raise();

    // Leaving a tab that is not selected gives it the normal look, so these calls set the first
    // style of the row.
    for (const QString& name : {kShare, kCompare, kAnalyse, kScore}) {
        mouseLeave(name);
    }
    // The entries of the two lists belong together by position: each second text is the first one
    // with a hidden visibility added. Keep both lists the same length and in the same order.
    f.GRAPH_gauge->load("gauge",
                        {QStringLiteral("id=\"ext\""), QStringLiteral("id=\"bottom_x5F_up\""),
                         QStringLiteral("id=\"bottom_x5F_down\"")},
                        {QStringLiteral("id=\"ext\" visibility=\"hidden\""),
                         QStringLiteral("id=\"bottom_x5F_up\" visibility=\"hidden\""),
                         QStringLiteral("id=\"bottom_x5F_down\" visibility=\"hidden\"")},
                        true);
    connect(f.BUTTON_result_restart, SIGNAL(clicked(bool)), this, SLOT(relaunch(bool)));
    connect(f.BUTTON_result_launchSponsor, SIGNAL(clicked(bool)), this, SLOT(launchSponsor(bool)));
    // Comes last because the restart label is shortened to fit the button's font and width, which
    // are set above.
    retranslate();
}

PageResults::~PageResults() = default;

// Asks the engine each time instead of keeping a copy on the page, so a tab shows the result as it
// stands when it is opened.
std::optional<zelto::TestResult> PageResults::lastResult() const {
    return controller->engineAccess().lastResult();
}

// testType has to be stored before the click, because the open methods read it to choose what they
// show. A speed, browsing or streaming test opens on its analysis and loses the score tab; a full
// test opens on the score.
void PageResults::setTestType(app::PageCode pageCode) {
    using enum app::PageCode;
    Ui::PageResults& f = *ui;
    testType = pageCode;
    f.ZONE_all->show();
    show();
    if (pageCode == Speed || pageCode == Browse || pageCode == Streaming) {
        mouseClick(kAnalyse);
    } else if (pageCode == FullResults) {
        mouseClick(kScore);
    }
    if (pageCode != FullResults) {
        // The list type is spelled out because buttons and labels are different classes, and the
        // compiler cannot deduce one element type from the braces.
        for (QWidget* score :
             std::initializer_list<QWidget*>{f.BUTTON_result_score, f.TXT_result_score,
                                             f.LOGO_result_score, f.ZONE_result_full}) {
            score->hide();
        }
    } else if (controller->browseDisabled && controller->streamDisabled) {
        // A full test with both browsing and streaming switched off offers neither sharing nor
        // comparison.
        hideShareAndCompare();
    }
}

void PageResults::hideShareAndCompare() {
    const Ui::PageResults& f = *ui;
    for (QWidget* tab : std::initializer_list<QWidget*>{
             f.BUTTON_result_share, f.BUTTON_result_compare, f.LOGO_result_compare,
             f.LOGO_result_share, f.TXT_result_share, f.TXT_result_compare}) {
        tab->hide();
    }
}

// The two directions are not mirror images. Showing the description hides ZONE_background, but
// hiding the description does not bring it back, so a method that wants the background must show
// it itself, after any call with true.
void PageResults::showServerDescription(bool show) {
    const Ui::PageResults& f = *ui;
    if (show) {
        f.GRAPH_result_ZWRB_->hide();
        f.ZONE_result_serverDesc->show();
        f.ZONE_background->hide();
        f.BUTTON_result_launchSponsor->show();
        f.BUTTON_result_launchSponsor->raise();
    } else {
        f.ZONE_result_serverDesc->hide();
        f.BUTTON_result_launchSponsor->hide();
        f.GRAPH_result_ZWL->show();
        f.GRAPH_result_ZWRB->show();
    }
}

// Only the selected look has light labels; hovered and normal tabs share the dark ones and differ
// in the button alone. A name that is no tab matches nothing and changes nothing.
void PageResults::setTabLook(const QString& name, TabLook look) {
    const Ui::PageResults& f = *ui;
    const std::array<std::pair<QString, Tab>, 4> tabs = {{
        {kShare, {f.BUTTON_result_share, f.LOGO_result_share, f.TXT_result_share}},
        {kCompare, {f.BUTTON_result_compare, f.LOGO_result_compare, f.TXT_result_compare}},
        {kAnalyse, {f.BUTTON_result_analyse, f.LOGO_result_analyse, f.TXT_result_analyse}},
        {kScore, {f.BUTTON_result_score, f.LOGO_result_score, f.TXT_result_score}},
    }};
    for (const auto& [tabName, tab] : tabs) {
        if (tabName != name) {
            continue;
        }
        const QString& button = look == TabLook::Selected  ? shell::styleTabLime
                                : look == TabLook::Hovered ? shell::styleTabPaleBlue
                                                           : shell::styleTabLightGrey;
        const QString& labels =
            look == TabLook::Selected ? shell::styleTextLight : shell::styleTextDark;
        tab.button->setStyleSheet(button);
        tab.icon->setStyleSheet(labels);
        tab.text->setStyleSheet(labels);
    }
}

// The selected tab keeps its own colour while the pointer is over it.
void PageResults::mouseEnter(QString name) {
    if (name != selectedTab) {
        setTabLook(name, TabLook::Hovered);
    }
}

void PageResults::mouseLeave(QString name) {
    if (name != selectedTab) {
        setTabLook(name, TabLook::Normal);
    }
}

void PageResults::mouseClick(QString name) {
    // A click on the open tab is ignored, so its view is not deleted and built again.
    if (name == selectedTab) {
        return;
    }
    // mouseLeave skips the selected tab, so the selection is emptied first; otherwise the old tab
    // would stay lime. Going from share to compare, all four tabs turn normal here, and
    // openCompare then colours its own.
    selectedTab.clear();
    for (const QString& tab : {kShare, kCompare, kAnalyse, kScore}) {
        mouseLeave(tab);
    }
    // Set before retranslate runs, which fills in the score texts only while kScore is selected.
    selectedTab = name;
    if (name == kShare) {
        openShare();
        // openShare does not touch the server description, so it is hidden here; the other open
        // methods settle that themselves.
        showServerDescription(false);
    } else if (name == kCompare) {
        openCompare();
    } else if (name == kAnalyse) {
        openAnalysis();
    } else if (name == kScore) {
        openScore();
    }
    retranslate();
}

// Searches direct children only. Deleting a view also deletes the widgets inside it, and a
// recursive search would list those as well, so they would be deleted twice.
void PageResults::clearContent() {
    // At once, not deferred: the zone holds one view at a time.
    for (QWidget* view : ui->ZONE_result_encapsuler->findChildren<QWidget*>(
             QString(), Qt::FindDirectChildrenOnly)) {
        delete view;
    }
}

void PageResults::openShare() {
    const Ui::PageResults& f = *ui;
    setTabLook(kShare, TabLook::Selected);
    f.ZONE_result_full->hide();
    f.ZONE_background->show();
    clearContent();
    shareView = new ShareView(f.ZONE_result_encapsuler, mainWindow, controller);
    f.ZONE_result_encapsuler->show();
    if (const std::optional<zelto::TestResult> result = lastResult()) {
        shareView->setShare(result->share(), testType);
    }
    // Qt keeps a child hidden when it is added to a parent that is already visible, so the view
    // needs its own call to show.
    shareView->show();
}

void PageResults::openCompare() {
    const Ui::PageResults& f = *ui;
    setTabLook(kCompare, TabLook::Selected);
    f.ZONE_result_full->hide();
    showServerDescription(testType == app::PageCode::FullResults ||
                          testType == app::PageCode::Speed);
    clearContent();
    // The zone is the parent and owns the view, so the next clearContent frees it.
    compareView = new Compare(f.ZONE_result_encapsuler, mainWindow);
    f.ZONE_result_encapsuler->show();
    // Has to follow showServerDescription, which hides the background whenever it shows the
    // server, as it does here for speed and full tests.
    f.ZONE_background->show();
    if (const std::optional<zelto::TestResult> result = lastResult()) {
        compareView->fill(testType, result->localStats(), result->countryStats(),
                          result->countryRecord(), result->localRecord(),
                          compareValueText(*result));
        compareView->show();
    } else {
        // Without a result fill is not called, and the view is hidden so that its unfilled rows do
        // not appear.
        compareView->hide();
    }
}

// Words the user's own value for the comparison. An empty text means there is none, and
// Compare::fill then leaves its line out.
QString PageResults::compareValueText(const zelto::TestResult& result) const {
    // A browsing or streaming rate that is no number means nothing was
    // measured: it is never formatted.
    const auto rateText = [this](double rate) {
        return std::isnan(rate) ? mainWindow->translateKey("na")
                                : shell::formatFixedWidth(rate, 5, true, "right") + " %";
    };
    switch (testType) {
        case app::PageCode::Speed:
            if (result.speed() && result.speed()->download()) {
                // Factor and name are taken from the same settings, so that the number and the
                // unit written after it agree.
                const app::ApplicationSetting& settings = *controller->appSettings;
                // The average every other view shows for this test.
                return shell::formatFixedWidth(
                           settings.unitFactor() *
                               result.speed()->download()->averageExcludingSlowStart(),
                           5, true, "right") +
                       " " + settings.unitName();
            }
            return {};
        case app::PageCode::Browse:
            // A missing browsing part gives an empty text, while a part whose rate is no number
            // gives the translated "na".
            return result.browse() ? rateText(result.browse()->performanceRateAverage())
                                   : QString();
        case app::PageCode::Streaming:
            return result.stream() ? rateText(result.stream()->performanceRateAverage())
                                   : QString();
        case app::PageCode::FullResults:
            // %L1 writes the number in the style of the default locale, for example 12345 as
            // 12,345 in English.
            return QStringLiteral("%L1").arg(result.score()) + " zPoints";
        default:
            return {};
    }
}

// Speed and full tests share the speed analysis, which is filled without arguments; browsing and
// streaming are handed their part of the last result. clearContent runs inside each branch, so
// another test type leaves the content of the zone as it was.
void PageResults::openAnalysis() {
    const Ui::PageResults& f = *ui;
    setTabLook(kAnalyse, TabLook::Selected);
    f.ZONE_result_full->hide();
    f.ZONE_result_encapsuler->show();
    if (testType == app::PageCode::Speed || testType == app::PageCode::FullResults) {
        clearContent();
        speedAnalysis = new AnalSpeed(f.ZONE_result_encapsuler, mainWindow);
        speedAnalysis->fill();
        speedAnalysis->show();
        showServerDescription(true);
        return;
    }
    const std::optional<zelto::TestResult> result = lastResult();
    if (testType == app::PageCode::Browse) {
        clearContent();
        browseAnalysis = new AnalBrowse(f.ZONE_result_encapsuler, mainWindow);
        // Both the result and its browsing part must exist before they are dereferenced. If either
        // is missing, the view stays hidden and the background is not shown here. Streaming below
        // follows the same rule.
        if (result && result->browse()) {
            browseAnalysis->setBrowse(*result->browse(), controller->browseDisabled);
            browseAnalysis->show();
            f.ZONE_background->show();
        } else {
            browseAnalysis->hide();
        }
        showServerDescription(false);
    } else if (testType == app::PageCode::Streaming) {
        clearContent();
        streamAnalysis = new AnalStream(f.ZONE_result_encapsuler, mainWindow);
        if (result && result->stream()) {
            streamAnalysis->setStream(*result->stream(), controller->streamDisabled);
            streamAnalysis->show();
            f.ZONE_background->show();
        } else {
            streamAnalysis->hide();
        }
        showServerDescription(false);
    }
}

// Uses the fixed score panel instead of a view in the zone. The zone is only hidden, not emptied,
// so its last view stays in memory until another tab clears it.
void PageResults::openScore() {
    const Ui::PageResults& f = *ui;
    setTabLook(kScore, TabLook::Selected);
    f.TXT_result_full_unit->setStyleSheet(shell::styleTextBlue);
    f.TXT_result_full_title->setStyleSheet(shell::styleTextBlue);
    for (QWidget* tab : std::initializer_list<QWidget*>{f.BUTTON_result_score, f.TXT_result_score,
                                                        f.LOGO_result_score}) {
        tab->show();
    }
    showServerDescription(true);
    f.ZONE_result_full->show();
    f.ZONE_result_encapsuler->hide();
    f.ZONE_result_full->raise();
    // With both parts switched off no number is shown, even if there is a result. If there is no
    // result, the label keeps the text it had.
    if (controller->browseDisabled && controller->streamDisabled) {
        f.TXT_result_full_score->setText(mainWindow->translateKey("na"));
    } else if (const std::optional<zelto::TestResult> result = lastResult()) {
        f.TXT_result_full_score->setText(QStringLiteral("%L1").arg(result->score()));
    }
}

void PageResults::setServerDisplay(const QString& kind, const QString& place,
                                   const QString& bandwidthAndHoster, const QString& country,
                                   const QString& logoUrl, const QString& hosterUrl, bool ipV6) {
    // Without a kind nothing on the page changes, and sponsorUrl keeps its earlier value too.
    if (kind.isEmpty()) {
        return;
    }
    const Ui::PageResults& f = *ui;
    showServerDescription(true);
    f.TXT_serverDescAdd->setText(place);
    f.TXT_serverDescName->setText(bandwidthAndHoster);
    f.TXT_serverDescCountry->setText(country.toUpper());
    // A kind without a picture gives a null pixmap, which is passed on as it is because Qt warns
    // when one is scaled. Otherwise the picture is fitted into 54 by 56 with its proportions kept,
    // so 108 by 108 becomes 54 by 54.
    const QPixmap kindPicture(":/src/server_" + kind + ".png");
    f.LOGO_IPv6_Server->setVisible(ipV6);
    f.PICTO_serverType->setPixmap(
        kindPicture.isNull()
            ? kindPicture
            : kindPicture.scaled(54, 56, Qt::KeepAspectRatio, Qt::FastTransformation));
    f.PICTO_result_serverLogo->load(logoUrl, 0, 0, nullptr);
    sponsorUrl = hosterUrl;
    // Must come after showServerDescription, which shows this button whether or not there is an
    // address; here it disappears again when there is none to open.
    f.BUTTON_result_launchSponsor->setVisible(!hosterUrl.isEmpty());
    f.FLAG_server->setPixmap(QPixmap(shell::flagPicturePath(country)));
    f.FLAG_server->setStyleSheet(QStringLiteral("color:#EEE"));
}

namespace {

// A lone dash stands for a missing value and gets no unit: "12" with " ms" becomes "12 ms", but
// "-" stays "-".
QString withUnit(const QString& value, const QString& unit) {
    return value == QLatin1String("-") ? value : value + unit;
}

}  // namespace

// Fills the panel but shows only its button; the panel itself opens through swapTcpDown.
void PageResults::setTcpDownload(bool full, const QString& packetLoss, const QString& loadedLatency,
                                 const QString& loadedJitter) {
    const Ui::PageResults& f = *ui;
    const QString ms = " " + mainWindow->translateKey("ms");
    f.TXT_val_downLost->setText(withUnit(packetLoss, " %"));
    f.TXT_val_downLat->setText(withUnit(loadedLatency, ms));
    f.TXT_val_downJit->setText(withUnit(loadedJitter, ms));
    // In the full layout this panel spans x 27 to 200 and the upload panel 224 to 397, which
    // leaves 24 pixels between them; otherwise they span 107 to 367 and 417 to 677. Both end at y
    // 429, 11 pixels above the buttons at 440, so change the positions in both methods together.
    f.BUTTON_tcpDown->move(full ? QPoint(180, 440) : QPoint(343, 440));
    f.ZONE_tcpDown->setGeometry(full ? QRect(27, 356, 173, 73) : QRect(107, 356, 260, 73));
    f.BUTTON_tcpDown->show();
}

void PageResults::setTcpUpload(bool full, const QString& loadedLatency,
                               const QString& loadedJitter) {
    const Ui::PageResults& f = *ui;
    const QString ms = " " + mainWindow->translateKey("ms");
    f.TXT_val_upLat->setText(withUnit(loadedLatency, ms));
    f.TXT_val_upJit->setText(withUnit(loadedJitter, ms));
    f.BUTTON_tcpUp->move(full ? QPoint(378, 440) : QPoint(650, 440));
    // With two values instead of three, the panel is 48 high rather than 73 and starts 25 lower,
    // which keeps its lower edge level with the download panel.
    f.ZONE_tcpUp->setGeometry(full ? QRect(224, 381, 173, 48) : QRect(417, 381, 260, 48));
    f.BUTTON_tcpUp->show();
}

// isHidden reports the panel's own state even while the page around it is not visible, so the
// toggle does not depend on the parents.
void PageResults::swapTcpDown(bool) {
    ui->ZONE_tcpDown->setVisible(ui->ZONE_tcpDown->isHidden());
}

void PageResults::swapTcpUp(bool) {
    ui->ZONE_tcpUp->setVisible(ui->ZONE_tcpUp->isHidden());
}

// Speed and full tests restart through the menu and the speed page, while browsing and streaming
// are started on the controller directly. A click during a running test is ignored.
void PageResults::relaunch(bool) {
    if (controller->testRunning) {
        return;
    }
    ui->ZONE_misery->move(-330, 30);
    ui->ZONE_misery->raise();
    ui->ZONE_misery->show();
    // The menu's entry opens the speed page on its start screen; the test
    // then starts at once, as its start button would start it.
    const auto again = [this](const QString& entry) {
        mainWindow->motionController()->startTransition(2000);
        if (RootMenus* menu = app::windowObjects().rootMenu) {
            menu->selectByName(entry);
        }
        // Tested after the menu selection, so startTest runs only if the speed page exists and has
        // become the current one. This holds for the "full" entry too, as the full test is started
        // from the same page.
        if (PageSpeedTest* speed = app::windowObjects().speedPage;
            speed != nullptr && mainWindow->currentPageCode() == app::PageCode::Speed) {
            speed->startTest();
        }
    };
    const auto launch = [this](const QString& name, app::PageCode page) {
        // The pending action and the test's name are in place before the page changes, and
        // startTests comes last, once the new page has been asked for.
        controller->pendingAction = app::ApplicationController::Test;
        controller->launchTest(name);
        mainWindow->slideOutTransition();
        mainWindow->showPage(page);
        controller->startTests();
    };
    // The two helpers take different kinds of names: "speed" and "full" are menu entries, "Browse"
    // and "Stream" are names for the controller's launchTest. They are not interchangeable.
    switch (testType) {
        case app::PageCode::Speed:
            again("speed");
            break;
        case app::PageCode::FullResults:
            again("full");
            break;
        case app::PageCode::Browse:
            launch("Browse", app::PageCode::Browse);
            break;
        case app::PageCode::Streaming:
            launch("Stream", app::PageCode::Streaming);
            break;
        default:
            break;
    }
}

void PageResults::transitionDisplacementFinished() {
    mainWindow->hideTransition();
}

// Opens the address from the last setServerDisplay call that had a kind.
void PageResults::launchSponsor(bool) {
    // Only a web page: the address comes from the web service.
    shell::openWebAddress(sponsorUrl);
}

// Runs at the end of the constructor and again after each change of tab, so it must only set texts
// that do not depend on a result.
void PageResults::retranslate() {
    const Ui::PageResults& f = *ui;
    const auto translate = [this](const char* key) { return mainWindow->translateKey(key); };
    f.TXT_result_score->setText(translate("Score"));
    f.TXT_result_share->setText(translate("BShare"));
    f.TXT_result_analyse->setText(translate("BAnalyse"));
    f.TXT_result_compare->setText(translate("BCompare"));
    f.TXT_title_downLost->setText(translate("ChartsPacketloss"));
    f.TXT_title_downLat->setText(translate("ChartsLoadedLatency"));
    f.TXT_title_upLat->setText(translate("ChartsLoadedLatency"));
    f.TXT_title_downJit->setText(translate("ChartsLoadedJitter"));
    f.TXT_title_upJit->setText(translate("ChartsLoadedJitter"));
    // The text is measured with the button's own font, so a translation that is too long ends in
    // an ellipsis instead of being cut off at the edge.
    f.BUTTON_result_restart->setText(QFontMetrics(f.BUTTON_result_restart->font())
                                         .elidedText(translate("BReStartTest"), Qt::ElideRight,
                                                     f.BUTTON_result_restart->width()));
    // These texts belong to the score panel. mouseClick selects the tab before it calls this
    // method, so they are filled in when the panel opens.
    if (selectedTab == kScore) {
        f.TXT_result_full_unit->setText(QString());
        f.TXT_result_full_title->setText(translate("YourScore"));
        f.TXT_result_full_explain->setText(translate("ExplainPoints"));
    }
}
