/*
 * Shows a speed test as it runs: a gauge with a live figure, a strip of three results and the
 * server's description, updated by one call per step. startTest opens a run; the download, upload
 * and latency methods follow, and showStopped clears everything back to the home view. Results are
 * kept as texts in three lists, and drawTexts rebuilds the strip from them, so a new language or
 * unit needs only a redraw. setCurrentPhase marks the step in hand. showServer fills the
 * description and hands it on to the results page.
 */
#include "pages/page_speed_test.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <cmath>

#include "account/page_servers_list.h"
#include "app/controller/application_controller.h"
#include "app/controller/engine_access.h"
#include "app/stores/application_setting.h"
#include "app/window/main_window.h"
#include "app/window/window_objects.h"
#include "pages/page_speed_test_form.h"
#include "pages/speed_gauge.h"
#include "results/page_results.h"
#include "shell/charts/chart_latency.h"
#include "shell/charts/chart_rate_flow.h"
#include "shell/display_helpers.h"
#include "shell/fitted_text.h"
#include "shell/flag_picture.h"
#include "shell/front_of_all.h"
#include "shell/gauges/gradient_gauge.h"
#include "shell/gauges/unit_gauge.h"
#include "shell/gauges/waiting_gauge.h"
#include "shell/label_overlay.h"
#include "shell/loader.h"
#include "shell/opaque_background.h"
#include "shell/open_address.h"
#include "shell/picture.h"
#include "shell/style/app_fonts.h"
#include "shell/style/palette.h"
#include "shell/style/style_sheets.h"
#include "shell/svg_view.h"

// Named: a unity batch shares the anonymous namespace with its neighbours.
namespace speed_page {

QString fixed(double value, quint8 width, bool keepZeros, const char* side) {
    return shell::formatFixedWidth(value, width, keepZeros, QString::fromLatin1(side));
}

// A result text of the strip: five places, zeros kept, right-aligned.
QString stripFigure(double value) {
    return fixed(value, 5, true, "right");
}

// Fits a picture into 54 x 56 with its proportions kept: 108 x 56 becomes 54 x 28. A path that
// can't be loaded gives a null pixmap, which is returned as it is, because scaling one makes Qt
// print a warning.
QPixmap fitted(const QString& path) {
    const QPixmap source(path);
    return source.isNull() ? source
                           : source.scaled(54, 56, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QString fillAttribute(const char* colour) {
    return QStringLiteral("fill=\"") + colour + QStringLiteral("\"");
}

QString strokeAttribute(const QColor& colour) {
    return QStringLiteral("stroke=\"") + shell::colorToHexText(colour) + QStringLiteral("\"");
}

}  // namespace speed_page

// Cuts the text with an ellipsis once it is wider than factor times the button: for a button 100
// pixels wide, 1.0 allows 100 pixels and 3.0 allows 300. Width and font are read at the call, so
// both must be set before it, and a change of either needs a new call.
void setElidedButtonText(QAbstractButton* button, const QString& text, float factor) {
    const int width = static_cast<int>(static_cast<float>(button->width()) * factor);
    button->setText(QFontMetrics(button->font()).elidedText(text, Qt::ElideRight, width));
}

// Needs a main window and a controller that are ready for use: showHome and drawTexts, both called
// from here, ask them for translations, the last test, the requested test type and the unit
// settings.
PageSpeedTest::PageSpeedTest(QWidget* parent, app::MainWindow* mainWindow,
                             app::ApplicationController* controller)
    : QWidget(parent),
      ui(std::make_unique<Ui::PageSpeedTest>()),
      controller(controller),
      mainWindow(mainWindow) {
    Ui::PageSpeedTest& f = *ui;
    f.setupUi(this);
    f.GRAPH_waiting->setMainWindow(mainWindow);

    f.GRAPH_gaugeLine->load("line", {}, {}, true);
    const QStringList whiteFill{QStringLiteral("fill=\"#FFFFFF\"")};
    const QStringList shortWhiteFill{speed_page::fillAttribute("#FFF")};
    f.GRAPH_ZWRB->load("ZWRB", whiteFill, shortWhiteFill, true);
    f.GRAPH_ZWRT->load("ZWRT", whiteFill, shortWhiteFill, true);
    f.GRAPH_cache->hide();
    const QStringList blackStroke{QStringLiteral("stroke=\"#000000\"")};
    // One drawing serves all three result panels; only the colour given in place of its black
    // strokes differs.
    f.GRAPH_resultsDown->load("ZRx3", blackStroke, {speed_page::strokeAttribute(shell::colorBlue)},
                              true);
    f.GRAPH_resultsUp->load("ZRx3", blackStroke, {speed_page::strokeAttribute(shell::colorLime)},
                            true);
    f.GRAPH_resultsLat->load("ZRx3", blackStroke, {speed_page::strokeAttribute(shell::colorDark)},
                             true);

    // Hidden until their step comes: startTransfer and startLatency show the charts,
    // showHome(false) the results and openChooseServer the server list.
    f.GRAPH_latency->hide();
    f.GRAPH_curve->hide();
    f.ZONE_results->hide();
    f.ZONE_serversList->hide();
    f.BUTTON_serverChoice->hide();

    shell::AppFonts* fonts = shell::AppFonts::instance();
    shell::AppFonts::applyFont(f.TXT_homePage, fonts->light(), 0);
    shell::AppFonts::applyFont(f.TXT_gaugeResult, fonts->condensed(), 0);
    // The live figure is fitted to the chord of the waiting ring's inner edge
    // at the figures' top (about 125 of the label's 181 pixels): a longer
    // figure, eight in kbit/s, would touch the ring.
    f.TXT_gaugeResult->setMargin(28);
    // These labels hold character codes that are pictures only in the icon font, so another font
    // would not show the icons.
    for (QLabel* icon : {f.LOGO_current, f.LOGO_gaugePhase, f.LOGO_i, f.LOGO_IPv6_Server,
                         f.LOGO_resultsDown, f.LOGO_resultsUp, f.LOGO_resultsLat}) {
        shell::AppFonts::applyFont(icon, fonts->icons(), 0);
    }
    // The element type is written out because the list mixes labels and buttons, for which no
    // common type can be deduced.
    for (QWidget* text :
         std::initializer_list<QWidget*>{f.TXT_serverDescAdd,       f.TXT_current,
                                         f.TXT_serverDescName,      f.TXT_serverDescCountry,
                                         f.TXT_resultsLatTitle,     f.TXT_resultsLatJitter,
                                         f.TXT_resultsLatMin,       f.TXT_resultsLatJitterTitle,
                                         f.TXT_resultsLatMinUnit,   f.TXT_resultsLatSoon,
                                         f.TXT_resultsLatAvg,       f.TXT_resultsLatAvgTitle,
                                         f.TXT_resultsUpAvg,        f.TXT_resultsUpTitle,
                                         f.TXT_resultsUpPeak,       f.TXT_resultsUpAvgTitle,
                                         f.TXT_resultsUpPeakUnit,   f.TXT_resultsUpSoon,
                                         f.TXT_resultsDownAvg,      f.TXT_resultsDownTitle,
                                         f.TXT_resultsDownPeak,     f.TXT_resultsDownAvgTitle,
                                         f.TXT_resultsDownPeakUnit, f.TXT_resultsDownSoon,
                                         f.TXT_gaugeProgress,       f.TXT_gaugeResultUnit,
                                         f.TXT_gaugePhase,          f.TXT_homePageTitle,
                                         f.BUTTON_launch,           f.BUTTON_serverChoice}) {
        shell::AppFonts::applyFont(text, fonts->regular(), 0);
    }

    // Averages and latency figures are dark; the peaks take the colour of their direction in the
    // two loops that follow. setCurrentPhase later copies the style sheets of the three panel
    // icons, so these must be set here.
    for (QWidget* dark : std::initializer_list<QWidget*>{
             f.TXT_serverDescAdd,     f.TXT_serverDescName,        f.TXT_serverDescCountry,
             f.TXT_homePage,          f.TXT_homePageTitle,         f.TXT_current,
             f.TXT_resultsLatSoon,    f.TXT_resultsUpSoon,         f.TXT_resultsDownSoon,
             f.LOGO_resultsLat,       f.TXT_resultsLatTitle,       f.TXT_resultsLatJitter,
             f.TXT_resultsLatMin,     f.TXT_resultsLatJitterTitle, f.TXT_resultsLatMinUnit,
             f.TXT_resultsLatAvg,     f.TXT_resultsLatAvgTitle,    f.TXT_resultsUpAvg,
             f.TXT_resultsUpAvgTitle, f.TXT_resultsDownAvg,        f.TXT_resultsDownAvgTitle}) {
        dark->setStyleSheet(shell::styleTextDark);
    }
    for (QWidget* blue :
         std::initializer_list<QWidget*>{f.TXT_resultsDownTitle, f.LOGO_resultsDown,
                                         f.TXT_resultsDownPeak, f.TXT_resultsDownPeakUnit}) {
        blue->setStyleSheet(shell::styleTextBlue);
    }
    for (QWidget* green :
         std::initializer_list<QWidget*>{f.TXT_resultsUpTitle, f.LOGO_resultsUp,
                                         f.TXT_resultsUpPeak, f.TXT_resultsUpPeakUnit}) {
        green->setStyleSheet(shell::styleTextLime);
    }
    f.LOGO_i->setStyleSheet(shell::styleTextLight);
    f.BUTTON_launch->setStyleSheet(shell::styleButtonDark + shell::styleButtonRound);
    f.BUTTON_launchSponsor->setStyleSheet(shell::styleButtonLink);
    // A click on the hoster's logo reaches the sponsor button under it.
    f.PICTO_serverLogo->setAttribute(Qt::WA_TransparentForMouseEvents);

    f.ZONE_test->raise();
    f.ZONE_test->show();
    f.BUTTON_serverChoice->show();
    // Only a test the user starts from the menu waits for the button; the
    // controller runs every other test itself.
    if (controller->pendingAction == app::ApplicationController::Gui) {
        // The string form of connect is checked only at run time: after a change to the slot's
        // name or parameters this still compiles, but the button does nothing and Qt prints a
        // warning.
        connect(f.BUTTON_launch, SIGNAL(clicked(bool)), this, SLOT(startTest(bool)));
    } else {
        f.BUTTON_launch->hide();
    }
    connect(f.BUTTON_launchSponsor, SIGNAL(clicked(bool)), this, SLOT(launchSponsor(bool)));

    // Comes before the raises that follow: showHome raises the home zone and the server button,
    // which would otherwise cover the loader and the gauges where they share a parent.
    showHome(true);

    f.LOADER_result->raise();
    f.LOADER_result->hide();
    f.GRAPH_gradient->raise();
    f.GRAPH_gradient->show();
    f.GRAPH_gaugeUnit->raise();
    // The rate, its unit and the status stand on the gauge's light centre:
    // dark, as every other text on the light page.
    for (QWidget* onCentre : std::initializer_list<QWidget*>{
             f.TXT_gaugeResult, f.TXT_gaugeResultUnit, f.TXT_gaugePhase}) {
        onCentre->setStyleSheet(shell::styleTextDark);
    }
    // Only a starting colour: startTransfer and startLatency set the icon's colour for their own
    // step.
    f.LOGO_gaugePhase->setStyleSheet(shell::styleTextLight);
    f.TXT_gaugeProgress->setStyleSheet(shell::styleTextLime);
    // The three result lists are still empty, so this writes the titles and button texts and
    // clears the result figures.
    drawTexts();
    f.ZONE_background->setStyleSheet(shell::styleBackgroundLight);
    shell::paintOpaqueBackground(*f.ZONE_background);
    // The rate chart stands inside the white panel: painting that white
    // itself, it keeps the panel and the page under it out of the repaint of
    // each new point.
    QPalette chartPalette = f.GRAPH_curve->palette();
    // chartPalette is a copy, so the chart changes only with setPalette. Asking for backgroundRole
    // puts the white in the entry the chart really fills itself with.
    chartPalette.setColor(f.GRAPH_curve->backgroundRole(), Qt::white);
    f.GRAPH_curve->setPalette(chartPalette);
    shell::paintOpaqueBackground(*f.GRAPH_curve);
    // So does the phase loader, which spins over the white of a result panel
    // at every frame of a test.
    f.LOADER_result->setBackdrop(Qt::white);
    // These labels have content only during a test, so whatever the form put in them is removed.
    for (QLabel* empty :
         {f.TXT_gaugeProgress, f.TXT_gaugeResult, f.TXT_gaugeResultUnit, f.LOGO_gaugePhase}) {
        empty->clear();
    }

    f.LOGO_IPv6_Server->setStyleSheet(shell::styleTextBrightGreen);
    // Given as a character and not as an entity, so this label does not depend on rich text.
    f.LOGO_IPv6_Server->setText(QString(QChar(0xE04D)));
    // Shown or hidden with the server description: at home beside a pool the
    // user chose that serves IPv6, during a test beside its pool when the test
    // can use IPv6 (the controller decides).
    f.LOGO_IPv6_Server->raise();
}

// Defined here because unique_ptr needs the complete Ui::PageSpeedTest to delete it, and the
// form's header is included above. The widgets themselves go with the page, as its children.
PageSpeedTest::~PageSpeedTest() = default;

QString PageSpeedTest::translate(const QString& key) const {
    return mainWindow->translateKey(key);
}

// Switches between the home view (true) and the view of a running test (false). The two branches
// set largely the same widgets to opposite states, so a widget shown in one usually needs its
// counterpart in the other.
void PageSpeedTest::showHome(bool home) {
    Ui::PageSpeedTest& f = *ui;
    if (home) {
        f.GRAPH_waiting->playGradientArc();
        f.ZONE_homePage->show();
        f.ZONE_homePage->raise();
        loadDial(0.2);
        f.BUTTON_serverChoice->show();
        f.BUTTON_serverChoice->raise();
        // The constructor and each showStopped come through here, and a stop need not follow a
        // showHome(false), which disconnects. Without UniqueConnection the slot could be connected
        // twice and one click would run it twice.
        connect(f.BUTTON_serverChoice, SIGNAL(clicked(bool)), this, SLOT(openChooseServer(bool)),
                Qt::UniqueConnection);
        f.BUTTON_serverChoice->setStyleSheet(shell::styleButtonLime);
        f.TXT_gaugeResult->hide();
        f.TXT_gaugeResultUnit->hide();
        f.GRAPH_gradient->animateTo(0);
        f.GRAPH_gaugeUnit->animateTo(1.0);
        for (QWidget* running :
             {static_cast<QWidget*>(f.TXT_gaugePhase), static_cast<QWidget*>(f.LOGO_gaugePhase),
              f.ZONE_results, static_cast<QWidget*>(f.LOGO_current),
              static_cast<QWidget*>(f.TXT_current)}) {
            running->hide();
        }
        // The last test's pool when the user chose one; otherwise the automatic
        // choice (a page built after a test would show its form's "..." there).
        const std::optional<zelto::Test> test = controller->engineAccess().test();
        // Without a test, or with a test that has no speed part, a default pool stands in, and the
        // check of its type below decides what is shown.
        const zelto::InfoPool pool =
            test && test->speed() ? test->speed()->pool() : zelto::InfoPool();
        if (!controller->poolAutomatic && !pool.type().empty()) {
            // The list is read by position and must hold at least seven entries, in the order of
            // showServer's parameters; the last is the IPv6 flag, where "1" means yes.
            const QStringList lines = shell::poolDescription(pool);
            showServer(lines[0], lines[1], lines[2], lines[3], lines[4], lines[5], lines[6] == "1");
        } else {
            // An empty kind is what showServer takes as the automatic choice.
            showServer({}, {}, {}, {}, {}, {}, false);
        }
        return;
    }
    f.GRAPH_waiting->playSolidArc();
    f.ZONE_homePage->hide();
    f.GRAPH_gradient->showValue(0);
    // At home this gauge was sent to full scale, so it has to be put back to zero before the first
    // sample.
    f.GRAPH_gaugeUnit->setVal(0);
    loadDial(1.0);
    disconnect(f.BUTTON_serverChoice, SIGNAL(clicked(bool)), this, SLOT(openChooseServer(bool)));
    f.BUTTON_serverChoice->hide();
    for (QWidget* running :
         {static_cast<QWidget*>(f.TXT_gaugeResult), static_cast<QWidget*>(f.TXT_gaugeResultUnit),
          static_cast<QWidget*>(f.TXT_gaugePhase), static_cast<QWidget*>(f.LOGO_gaugePhase),
          f.ZONE_results, static_cast<QWidget*>(f.LOGO_current),
          static_cast<QWidget*>(f.TXT_current)}) {
        running->show();
    }
}

// showHome calls this with 0.2 at home and 1.0 during a test. The drawing is loaded the same way
// both times; only the tick gauge's figures change.
void PageSpeedTest::loadDial(qreal figureOpacity) {
    // The scale's figures are the tick gauge's, placed clear of the coloured
    // arc; the drawing's own stay unseen.
    ui->GRAPH_gauge->load("gauge", {QStringLiteral("id=\"ext\"")},
                          {QStringLiteral("id=\"ext\" fill-opacity=\"0\"")}, true);
    ui->GRAPH_gaugeUnit->setFigureOpacity(figureOpacity);
}

void PageSpeedTest::startTest(bool) {
    // A click during a test must not get further, since the lines below would wipe the results
    // already gathered.
    if (controller->testRunning) {
        return;
    }
    // The result methods append to these lists and drawTexts reads them from the front, so entries
    // left from the last run would be shown in place of the new ones.
    latencyTexts.clear();
    downloadTexts.clear();
    uploadTexts.clear();
    ui->ZONE_test->show();
    // Fills the label of the current step before showHome(false) makes it visible.
    setCurrentPhase("down");
    showHome(false);
    // Comes last, so the page is already in its running state when the controller begins.
    controller->startTests();
}

void PageSpeedTest::openChooseServer(bool) {
    // The list is built on the first click and kept until releaseServerList drops it; a click in
    // between only brings the existing one to the front.
    if (serversList.isNull()) {
        serversList = new PageServersList(ui->ZONE_serversList, mainWindow, controller);
    }
    ui->ZONE_serversList->raise();
    ui->ZONE_serversList->show();
    if (FrontOfAll* overlay = app::windowObjects().overlay) {
        overlay->showPanel(OverlayMode::BusyLoader, translate("LoadingWebservice"));
    }
    // runPendingAction takes no argument and goes by pendingAction, so that has to be set first.
    // The busy panel is already up by then.
    controller->pendingAction = app::ApplicationController::List;
    controller->runPendingAction();
}

void PageSpeedTest::launchSponsor(bool) {
    // sponsorUrl keeps the address of the last server shown with a kind. The automatic choice
    // leaves it unchanged but hides the button that leads here.
    shell::openWebAddress(sponsorUrl);
}

// Also called with no list open: showServer runs it every time, so a newly shown server closes the
// list it may have been chosen from.
void PageSpeedTest::releaseServerList() {
    mainWindow->closeServerChoice();
    ui->ZONE_serversList->lower();
    ui->ZONE_serversList->hide();
    if (serversList) {
        // deleteLater waits for the event loop, so the list outlives a call made from one of its
        // own handlers. Clearing the pointer at once lets the next openChooseServer build a new
        // list.
        serversList->deleteLater();
        serversList = nullptr;
    }
    mainWindow->serverChoiceOpen = false;
}

void PageSpeedTest::closeServerChoice() {
    releaseServerList();
}

void PageSpeedTest::setServerDisplay(const QString& kind, const QString& place,
                                     const QString& bandwidthAndHoster, const QString& country,
                                     const QString& logoUrl, const QString& hosterUrl, bool ipV6) {
    showServer(kind, place, bandwidthAndHoster, country, logoUrl, hosterUrl, ipV6);
}

// Shows one server, or the automatic choice when kind is empty. kind also selects the picture:
// "basic" gives :/src/server_basic.png. The same values go to the results page if there is one, so
// the two pages agree.
void PageSpeedTest::showServer(const QString& kind, const QString& place,
                               const QString& bandwidthAndHoster, const QString& country,
                               const QString& logoUrl, const QString& hosterUrl, bool ipV6) {
    Ui::PageSpeedTest& f = *ui;
    releaseServerList();
    if (kind.isEmpty()) {
        f.PICTO_serverType->setPixmap(speed_page::fitted(QStringLiteral(":/src/server_basic.png")));
        f.TXT_serverDescAdd->clear();
        f.TXT_serverDescCountry->clear();
        f.TXT_serverDescName->setText(translate("AutomaticServerSelection"));
        f.BUTTON_launchSponsor->hide();
        f.PICTO_serverLogo->load(QString(), 0, 0, nullptr);
        f.FLAG_server->clear();
        f.FLAG_server->setStyleSheet(QStringLiteral("color:#FFF"));
        f.LOGO_IPv6_Server->hide();
    } else {
        f.TXT_serverDescAdd->setText(place);
        f.TXT_serverDescName->setText(bandwidthAndHoster);
        f.TXT_serverDescCountry->setText(country.toUpper());
        f.PICTO_serverType->setPixmap(speed_page::fitted(":/src/server_" + kind + ".png"));
        f.PICTO_serverLogo->load(logoUrl, 0, 0, nullptr);
        f.LOGO_IPv6_Server->setVisible(ipV6);
        sponsorUrl = hosterUrl;
        // Without an address the button would have nothing to open, so it is hidden.
        f.BUTTON_launchSponsor->setVisible(!hosterUrl.isEmpty());
        // The flag is looked up with the country as it was given; only the text on the page is put
        // in capitals.
        f.FLAG_server->setPixmap(QPixmap(shell::flagPicturePath(country)));
        f.FLAG_server->setStyleSheet(QStringLiteral("color:#EEE"));
    }
    if (PageResults* results = app::windowObjects().resultsPage) {
        results->setServerDisplay(kind, place, bandwidthAndHoster, country, logoUrl, hosterUrl,
                                  ipV6);
    }
}

// Accepts "down", "up" or "lat" and moves the loader, the current-step label and its colours to
// that panel. Any other text, such as the empty one passed at the end or on a stop, matches no row
// and falls through to the stop at the end.
void PageSpeedTest::setCurrentPhase(const QString& phase) {
    Ui::PageSpeedTest& f = *ui;
    // Started before the row is looked up, so the loader runs for a moment even when no row
    // matches and it is stopped again below.
    f.LOADER_result->start(shell::colorDark);
    f.LOADER_result->show();
    struct Phase {
        const char* name;
        QLabel* soon;
        const char* glyph;
        QLabel* title;
        QLabel* icon;
        QWidget* zone;
    };
    // The glyphs are numeric entities, passed on undecoded, so LOGO_current has to be a rich text
    // label.
    const Phase phases[] = {
        {"down", f.TXT_resultsDownSoon, "&#xe070;", f.TXT_resultsDownTitle, f.LOGO_resultsDown,
         f.ZONE_result_Download},
        {"up", f.TXT_resultsUpSoon, "&#xe06d;", f.TXT_resultsUpTitle, f.LOGO_resultsUp,
         f.ZONE_result_Upload},
        {"lat", f.TXT_resultsLatSoon, "&#xe06f;", f.TXT_resultsLatTitle, f.LOGO_resultsLat,
         f.ZONE_result_Latency},
    };
    for (const Phase& p : phases) {
        if (phase != QLatin1String(p.name)) {
            continue;
        }
        p.soon->hide();
        f.LOGO_current->setText(QString::fromLatin1(p.glyph));
        // Taken from the panel's own title, which drawTexts has already translated.
        f.TXT_current->setText(p.title->text());
        f.TXT_current->setStyleSheet(p.icon->styleSheet());
        f.LOGO_current->setStyleSheet(p.icon->styleSheet());
        // Centres the loader on the panel: a panel at x = 300 and 200 wide with a loader 50 wide
        // gives 300 + 100 - 25 = 375. Both positions are relative to the parents, so this holds
        // while the two parents share their left edge.
        const int x = p.zone->x() + p.zone->width() / 2 - f.LOADER_result->width() / 2;
        f.LOADER_result->move(x, f.LOADER_result->y());
        return;
    }
    f.LOADER_result->stop(true);
}

void PageSpeedTest::setStatusText(const QString& text) {
    ui->TXT_gaugePhase->setText(text);
}

// Prepares the chart and the icon for one transfer. The reset comes first so that the curve of the
// previous direction does not stay, and any direction but "download" counts as an upload.
void PageSpeedTest::startTransfer(unsigned duration, const QString& direction) {
    Ui::PageSpeedTest& f = *ui;
    f.GRAPH_curve->reset();
    f.GRAPH_curve->configure(shell::colorBlue, shell::colorLime, static_cast<int>(duration));
    f.GRAPH_curve->show();
    f.GRAPH_latency->hide();
    if (direction == "download") {
        f.LOGO_gaugePhase->setText(QStringLiteral("&#xe008;"));
        f.LOGO_gaugePhase->setStyleSheet(shell::styleTextBlue);
    } else {
        f.LOGO_gaugePhase->setText(QStringLiteral("&#xe017;"));
        f.LOGO_gaugePhase->setStyleSheet(shell::styleTextLime);
    }
}

void PageSpeedTest::showWaitingProgress(double percent) {
    // In a window that is not active the ring jumps to its value, which saves the frames of the
    // movement.
    if (mainWindow->windowActive) {
        ui->GRAPH_waiting->growTo(percent, 100);
    } else {
        ui->GRAPH_waiting->setPercent(percent);
    }
}

void PageSpeedTest::addBitrateSamples(std::vector<zelto::TestBitrateSample> samples) {
    // Nothing is shown while the last sample still belongs to the slow start. The empty check must
    // stand first, as back() needs at least one sample.
    if (samples.empty() || samples.back().slowStartPeriod()) {
        return;
    }
    Ui::PageSpeedTest& f = *ui;
    const zelto::TestBitrateSample last = samples.back();
    f.GRAPH_curve->setSamples(samples);
    // The result methods hide the figure and its unit when a transfer ends, so the first sample of
    // the next one has to bring them back.
    f.TXT_gaugeResult->show();
    f.TXT_gaugeResultUnit->show();
    const app::ApplicationSetting& settings = *controller->appSettings;
    showFigure(f.TXT_gaugeResult,
               speed_page::fixed(settings.unitFactor() * last.bitrate(), 5, true, "center"));
    f.TXT_gaugeResultUnit->setText(settings.unitName());
    // The gauges take the bitrate as measured, without the unit factor used for the text, so their
    // position does not depend on the unit the user chose.
    const float fraction = pages::gaugeFraction(last.bitrate());
    f.GRAPH_gradient->animateTo(fraction);
    f.GRAPH_gaugeUnit->animateTo(fraction);
    // Leaves out the slow start, like the display itself, so the percentage covers only the
    // measured part. The ring takes this value directly, while the text goes through
    // shownProgress.
    const double progress = last.timeProgressExcludingSlowStart();
    shell::replaceText(f.TXT_gaugeProgress,
                       speed_page::fixed(pages::shownProgress(progress), 3, false, "right") + "%");
    showWaitingProgress(progress);
}

// Ends the download: keeps its texts, marks the upload as the current step and brings the gauges
// back to zero.
void PageSpeedTest::showDownloadResult(const QString& peak, const QString& average,
                                       const QString& packetLoss, const QString& loadedLatency,
                                       const QString& loadedJitter) {
    Ui::PageSpeedTest& f = *ui;
    // The order is fixed, since drawTexts reads entry 0 as the peak and entry 1 as the average.
    // The append must also come before the drawTexts call below, or the panel would stay empty.
    downloadTexts << peak << average << packetLoss << loadedLatency << loadedJitter;
    setCurrentPhase("up");
    f.GRAPH_gradient->animateTo(0);
    // An animation still under way would carry the gauge off the zero set on the next line.
    f.GRAPH_gaugeUnit->stopAnimation();
    f.GRAPH_gaugeUnit->setVal(0);
    f.GRAPH_waiting->playPercentArc(500);
    drawTexts();
    f.TXT_gaugePhase->setText(translate("Closing"));
    f.TXT_gaugeResult->hide();
    f.TXT_gaugeResultUnit->hide();
    // Three dashes mean there is nothing to report; a single real value is enough to show the TCP
    // figures.
    if (packetLoss != "-" || loadedLatency != "-" || loadedJitter != "-") {
        mainWindow->showTcpDownload(false, packetLoss, loadedLatency, loadedJitter);
    }
}

void PageSpeedTest::waitUpload() {
    ui->GRAPH_waiting->playSolidArc();
}

// The upload's counterpart of showDownloadResult. There is no packet loss here, so the loaded
// latency is entry 2 of the list and not entry 3.
void PageSpeedTest::showUploadResult(const QString& peak, const QString& average,
                                     const QString& loadedLatency, const QString& loadedJitter) {
    Ui::PageSpeedTest& f = *ui;
    uploadTexts << peak << average << loadedLatency << loadedJitter;
    setCurrentPhase("lat");
    f.GRAPH_gradient->animateTo(0);
    f.GRAPH_gaugeUnit->stopAnimation();
    f.GRAPH_gaugeUnit->setVal(0);
    drawTexts();
    f.GRAPH_waiting->playPercentArc(500);
    f.TXT_gaugePhase->setText(translate("Closing"));
    f.TXT_gaugeResult->hide();
    f.TXT_gaugeResultUnit->hide();
    if (loadedLatency != "-" || loadedJitter != "-") {
        mainWindow->showTcpUpload(false, loadedLatency, loadedJitter);
    }
}

void PageSpeedTest::startLatency(unsigned expectedSamples) {
    Ui::PageSpeedTest& f = *ui;
    // Kept for showLatencyProgress, which divides the number of samples by it.
    expectedLatencySamples = static_cast<int>(expectedSamples);
    f.TXT_gaugeProgress->clear();
    f.TXT_gaugeResultUnit->setText(translate("ms"));
    // Taken from the first prepared configuration; when there is none, the chart is given 0.
    int timeout = 0;
    if (controller->preparedConfigs && !controller->preparedConfigs->empty()) {
        timeout = controller->preparedConfigs->front().speed().latency().samplesTimeout();
    }
    f.GRAPH_latency->configure(shell::colorBlue, expectedLatencySamples, timeout);
    f.GRAPH_curve->hide();
    f.GRAPH_latency->show();
    f.TXT_gaugePhase->setText(translate("Ping"));
    f.LOGO_gaugePhase->setText(QStringLiteral("&#xe00d;"));
    f.LOGO_gaugePhase->setStyleSheet(shell::styleTextGrey);
}

void PageSpeedTest::showLatencyProgress(QList<double> latencies) {
    QStringList values;
    for (const double latency : latencies) {
        values.append(QString::number(latency));
    }
    Ui::PageSpeedTest& f = *ui;
    f.TXT_gaugeResult->show();
    f.TXT_gaugeResultUnit->show();
    // A progress before startLatency has no expected count: no percentage,
    // the arc stays; the value and the chart still follow.
    if (expectedLatencySamples > 0) {
        // With 3 samples expected, the first gives 33.33: the text shows 33% and the ring gets the
        // unrounded value. More samples than expected give more than 100.
        const double percent = 100.0 * static_cast<float>(latencies.size()) /
                               static_cast<float>(expectedLatencySamples);
        f.TXT_gaugeProgress->setText(speed_page::fixed(std::round(percent), 3, false, "right") +
                                     "%");
        showWaitingProgress(percent);
    }
    // last() needs at least one entry. The latencies are already in milliseconds, so no unit
    // factor applies.
    if (!latencies.isEmpty()) {
        showFigure(f.TXT_gaugeResult, speed_page::fixed(latencies.last(), 5, true, "center"));
    }
    // Has to stay last: the list is moved into the chart, and size() and last() above still need
    // it whole.
    f.GRAPH_latency->setSamples(std::move(latencies), -1);
}

void PageSpeedTest::playLatencyEnd() {
    ui->GRAPH_waiting->playPercentArc(500);
}

void PageSpeedTest::showLatencyResult(const QString& minimum, const QString& average,
                                      const QString& jitter) {
    Ui::PageSpeedTest& f = *ui;
    // drawTexts reads these by position: 0 is the minimum, 1 the average and 2 the jitter.
    latencyTexts << minimum << average << jitter;
    // A full test hides the ring at this point, while the other types keep it in motion as the
    // results load. showStopped makes it visible again.
    if (controller->requestedTestType == app::ApplicationController::Full) {
        f.TXT_gaugePhase->setText(QStringLiteral("..."));
        f.GRAPH_waiting->hide();
    } else {
        f.TXT_gaugePhase->setText(translate("ResultsLoading"));
        f.GRAPH_waiting->playSolidArc();
    }
    drawTexts();
    // The empty text belongs to no step, so this stops the loader.
    setCurrentPhase(QString());
    f.TXT_gaugeProgress->clear();
    f.TXT_gaugeResult->hide();
    f.TXT_gaugeResultUnit->hide();
}

// Undoes what any of the steps may have left, without asking which one was running, and ends in
// the home view.
void PageSpeedTest::showStopped() {
    Ui::PageSpeedTest& f = *ui;
    latencyTexts.clear();
    downloadTexts.clear();
    uploadTexts.clear();
    // From here on a late showLatencyProgress finds no expected count and leaves percentage and
    // ring alone.
    expectedLatencySamples = 0;
    setCurrentPhase(QString());
    f.GRAPH_gaugeUnit->stopAnimation();
    f.GRAPH_curve->reset();
    f.GRAPH_curve->hide();
    f.GRAPH_latency->hide();
    for (QLabel* running : {f.TXT_gaugeProgress, f.TXT_gaugeResult, f.TXT_gaugeResultUnit,
                            f.TXT_gaugePhase, f.LOGO_gaugePhase}) {
        running->clear();
    }
    // setCurrentPhase hides these one at a time as their steps begin, and nothing else shows them
    // again.
    for (QLabel* soon : {f.TXT_resultsDownSoon, f.TXT_resultsUpSoon, f.TXT_resultsLatSoon}) {
        soon->show();
    }
    // Must come before showHome, which starts the ring's home animation; in the other order this
    // would end it at once.
    f.GRAPH_waiting->stopAll();
    // showLatencyResult may have hidden the ring, and hideGauge the whole zone around it.
    f.GRAPH_waiting->show();
    f.ZONE_gauge->show();
    // The lists are empty by now, so this clears the figures of all three panels.
    drawTexts();
    showHome(true);
}

void PageSpeedTest::hideGauge() {
    ui->ZONE_gauge->hide();
}

void PageSpeedTest::retranslate() {
    drawTexts();
}

// Rewrites the page's fixed texts and the result strip. An empty list clears its panel; a filled
// one is formatted again from the stored texts, with the language and unit of the moment. It may
// therefore be called at any step, and the result methods, showStopped and retranslate all rely on
// it.
void PageSpeedTest::drawTexts() {
    Ui::PageSpeedTest& f = *ui;
    f.TXT_resultsDownTitle->setText(translate("Download"));
    f.TXT_resultsUpTitle->setText(translate("Upload"));
    f.TXT_resultsLatTitle->setText(translate("Latency"));
    for (QLabel* soon : {f.TXT_resultsUpSoon, f.TXT_resultsDownSoon, f.TXT_resultsLatSoon}) {
        soon->setText(translate("TestComingSoon"));
    }
    f.TXT_homePageTitle->setText(translate("OptimizeTitle"));
    // Only the plain speed test has its own wording; every other type gets the texts of the full
    // test.
    const bool speedOnly = controller->requestedTestType == app::ApplicationController::Speed;
    f.TXT_homePage->setText(translate(speedOnly ? "OptimizeInfo" : "OptimizeInfoFull"));
    setElidedButtonText(f.BUTTON_launch, translate(speedOnly ? "StartSpeedTest" : "StartFullTest"),
                        3.0f);
    setElidedButtonText(f.BUTTON_serverChoice, translate("BChooseYourServer"), 1.0f);

    // Reads a stored text as a number. An index outside the list gives an empty text, and toFloat
    // returns 0 for that as for any text that is no number, so "-" is shown as a zero.
    const auto value = [](const QStringList& texts, int i) {
        return static_cast<double>(texts.value(i).toFloat());
    };
    const QString ms = translate("ms");
    if (latencyTexts.isEmpty()) {
        for (QLabel* label :
             {f.TXT_resultsLatMin, f.TXT_resultsLatMinUnit, f.TXT_resultsLatAvgTitle,
              f.TXT_resultsLatAvg, f.TXT_resultsLatJitterTitle, f.TXT_resultsLatJitter}) {
            label->clear();
        }
    } else {
        // The minimum has its unit in a label of its own, while average and jitter carry "ms" in
        // the same text.
        showFigure(f.TXT_resultsLatMin, speed_page::stripFigure(value(latencyTexts, 0)));
        f.TXT_resultsLatMinUnit->setText(ms);
        f.TXT_resultsLatAvgTitle->setText(translate("average"));
        showFigure(f.TXT_resultsLatAvg, speed_page::stripFigure(value(latencyTexts, 1)) + " " + ms);
        f.TXT_resultsLatJitterTitle->setText(translate("Jitter"));
        showFigure(f.TXT_resultsLatJitter,
                   speed_page::stripFigure(value(latencyTexts, 2)) + " " + ms);
    }

    const app::ApplicationSetting& settings = *controller->appSettings;
    const double factor = settings.unitFactor();
    const QString unit = settings.unitName();
    // The two directions are laid out alike, so one loop serves both. A row only refers to its
    // list and does not copy it.
    struct Transfer {
        const QStringList& texts;
        QLabel* peak;
        QLabel* peakUnit;
        QLabel* averageTitle;
        QLabel* average;
    };
    for (const Transfer& t :
         {Transfer{downloadTexts, f.TXT_resultsDownPeak, f.TXT_resultsDownPeakUnit,
                   f.TXT_resultsDownAvgTitle, f.TXT_resultsDownAvg},
          Transfer{uploadTexts, f.TXT_resultsUpPeak, f.TXT_resultsUpPeakUnit,
                   f.TXT_resultsUpAvgTitle, f.TXT_resultsUpAvg}}) {
        if (t.texts.isEmpty()) {
            for (QLabel* label : {t.peak, t.peakUnit, t.averageTitle, t.average}) {
                label->clear();
            }
            continue;
        }
        // The stored figures are converted only here, so they follow a change of unit: a factor of
        // 0.001 would turn a stored 94000 into 94.
        showFigure(t.peak, speed_page::stripFigure(factor * value(t.texts, 0)));
        t.peakUnit->setText(unit);
        t.averageTitle->setText(translate("average"));
        showFigure(t.average, speed_page::stripFigure(factor * value(t.texts, 1)) + " " + unit);
    }
}

void PageSpeedTest::showFigure(QLabel* label, const QString& text) {
    // An eight-figure rate in kbit/s shrinks rather than losing its first
    // figures at the label's edge.
    shell::setFittedText(label, text);
}
