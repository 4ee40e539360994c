/*
 * Drives the page through two looks. The constructor prepares fonts, styles and drawings, then
 * enters the idle look, which also creates the live view and hands it to the controller. From
 * there setStatus controls the overlay, setUrls fills the card titles and switches to the running
 * look, and showUrlResults draws one card per call while moving the browser loader on to the next.
 * The loader stops after the last card or when endCards is called, whichever comes first.
 */
#include "pages/page_browse_test.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>

#include "app/bridge/live_view.h"
#include "app/controller/application_controller.h"
#include "app/window/main_window.h"
#include "pages/page_browse_test_texts.h"
#include "shell/display_helpers.h"
#include "shell/gauges/curve_progress_bar.h"
#include "shell/gauges/waiting_gauge.h"
#include "shell/loader.h"
#include "shell/opaque_background.h"
#include "shell/style/app_fonts.h"
#include "shell/style/palette.h"
#include "shell/style/program_texts.h"
#include "shell/style/style_sheets.h"
#include "shell/svg_view.h"

// Named apart: a unity batch may hold the other pages' helpers too.
namespace browse_page {
namespace {

const QString kCaller = QStringLiteral("PageBrowseTest::initGraphicaly");
const QString kWhiteLine = QStringLiteral("background-color:#FFF");

// The attribute texts of the card drawing that the page recolours.
const QString kCardOutline = QStringLiteral("stroke=\"#000000\"");
const QString kCardCorner = QStringLiteral("fill=\"#E0E0E0\"");
const QString kCardBody = QStringLiteral("fill=\"#FFFFFF\"");

// `attribute` ("stroke=\"#000000\"") with the value `colour`.
QString recoloured(const QString& attribute, const QColor& colour) {
    // Keeps what stands before the first quote and puts the new value in quotes after it: for
    // stroke="#000000" that is the 7 characters of stroke= followed by the quoted colour. The
    // attribute must contain a quote, because left(-1) would return the whole text.
    return attribute.left(attribute.indexOf(QLatin1Char('"'))) + QLatin1Char('"') +
           shell::colorToHexText(colour) + QLatin1Char('"');
}

// The gauge drawing with the scale figures and both arrows hidden.
void loadStartGauge(SVG* view) {
    QStringList finds;
    QStringList replacements;
    // The ids must match the drawing's text exactly. Each find is kept in its replacement with a
    // visibility attribute added, so id="ext" becomes id="ext" visibility="hidden".
    for (const char* id : {"ext", "bottom_x5F_up", "bottom_x5F_down"}) {
        const QString attribute = QStringLiteral("id=\"%1\"").arg(QLatin1String(id));
        finds.append(attribute);
        replacements.append(attribute + QStringLiteral(" visibility=\"hidden\""));
    }
    view->load(QStringLiteral("gauge"), finds, replacements, true);
}

}  // namespace
}  // namespace browse_page

using shell::AppFonts;

// Both pointers must be valid here, as the constructor calls through them. The order matters at
// the end: initGraphicaly(false) elides the button text to the button's font, so the fonts have to
// be applied before it.
PageBrowseTest::PageBrowseTest(QWidget* parent, app::MainWindow* mainWindow,
                               app::ApplicationController* controller)
    : QWidget(parent),
      ui(std::make_unique<Ui::BrowseTest>()),
      controller(controller),
      mainWindow(mainWindow) {
    ui->setupUi(this);
    ui->GRAPH_waiting->setMainWindow(mainWindow);

    // Fonts: the form's point sizes become the faces' pixel sizes.
    const AppFonts* fonts = AppFonts::instance();
    for (const Ui::BrowseCard& card : ui->cards()) {
        AppFonts::applyFont(card.title, fonts->condensed(), 0);
        AppFonts::applyFont(card.logo, fonts->icons(), 0);
        for (QLabel* label :
             {card.durationTitle, card.durationUnit, card.weightTitle, card.weightUnit,
              card.perfTitle, card.durationValue, card.weightValue, card.perfValue}) {
            AppFonts::applyFont(label, fonts->regular(), 0);
        }
    }
    AppFonts::applyFont(ui->TXT_globalProgress, fonts->regular(), 0);
    AppFonts::applyFont(ui->BUTTON_launch, fonts->regular(), 0);
    AppFonts::applyFont(ui->TXT_loader, fonts->regular(), 0);
    AppFonts::applyFont(ui->TXT_browseExplained, fonts->light(), 0);

    // Styles; the page never shows a weight.
    for (const Ui::BrowseCard& card : ui->cards()) {
        card.title->setStyleSheet(shell::styleTextDark);
        card.logo->setStyleSheet(shell::styleTextDark);
        for (QLabel* label : {card.durationTitle, card.weightTitle, card.perfTitle,
                              card.durationValue, card.durationUnit, card.perfValue}) {
            label->setStyleSheet(shell::styleTextGrey);
        }
        // Blanked once here; retranslate leaves these labels out, so they stay empty even when
        // setCardTextsVisible shows them with the other card texts.
        for (QLabel* label : {card.weightTitle, card.weightValue, card.weightUnit}) {
            label->setText(QString());
        }
    }
    ui->TXT_globalProgress->setStyleSheet(shell::styleTextLime);
    ui->TXT_loader->setStyleSheet(shell::styleTextDark);
    ui->TXT_browseExplained->setStyleSheet(shell::styleTextDark);

    // The white masks that frame the browser zone and the progress band.
    const QStringList whiteFind{browse_page::kCardBody};
    const QStringList whiteFill{QStringLiteral("fill=\"") + shell::svgFillMarker +
                                QLatin1Char('"')};
    // The masks come in two sets. setStatus shows and hides the ones with a trailing underscore;
    // the others are loaded here and their visibility is left alone.
    for (SVG* mask : {ui->GRAPH_result_ZWRB, ui->GRAPH_result_ZWRB_}) {
        mask->load(QStringLiteral("ZWRB"), whiteFind, whiteFill, true);
    }
    for (SVG* mask : {ui->GRAPH_result_ZWRT, ui->GRAPH_result_ZWRT_}) {
        mask->load(QStringLiteral("ZWRT"), whiteFind, whiteFill, true);
    }
    for (SVG* mask : {ui->GRAPH_result_ZWL, ui->GRAPH_result_ZWL_}) {
        mask->load(QStringLiteral("ZWL"), whiteFind, whiteFill, true);
    }
    ui->GRAPH_Line_misery->setStyleSheet(browse_page::kWhiteLine);
    ui->GRAPH_Line_misery_->setStyleSheet(browse_page::kWhiteLine);

    ui->TXT_globalProgress->setText(QString());
    ui->ZONE_hide_scrolls->raise();
    ui->ZONE_disappear->move(0, 30);

    ui->GRAPH_globalProgressBar->setColor(shell::colorLime);
    ui->GRAPH_globalProgressBar_back->setColor(shell::colorLight);
    // The back arc is filled completely, as the track behind the arc that setProgress moves.
    ui->GRAPH_globalProgressBar_back->animateTo(1.0);
    ui->ZONE_background->setStyleSheet(shell::styleBackgroundLight);
    shell::paintOpaqueBackground(*ui->ZONE_background);

    // Opened from the menu, the page waits for the start button; in a full
    // test or a relaunch the test starts by itself and the overlay stays up
    // until the first status.
    if (controller->pendingAction != app::ApplicationController::Gui ||
        controller->requestedTestType == app::ApplicationController::Full) {
        ui->BUTTON_launch->hide();
        ui->GRAPH_gauge->hide();
        ui->GRAPH_waiting->hide();
    } else {
        browse_page::loadStartGauge(ui->GRAPH_gauge);
        ui->BUTTON_launch->setStyleSheet(shell::styleButtonDark + shell::styleButtonRound);
        // Raised from back to front, so that among siblings the button ends on top of the gauge
        // and the arc and receives the mouse.
        ui->GRAPH_gauge->raise();
        ui->GRAPH_waiting->raise();
        ui->GRAPH_waiting->playGradientArc();
        ui->BUTTON_launch->raise();
        ui->BUTTON_launch->show();
        ui->GRAPH_gauge->show();
        connect(ui->BUTTON_launch, &QPushButton::released, this, &PageBrowseTest::startTest);
        // Stays hidden until a setStatus call asks for the overlay.
        ui->ZONE_disappear->hide();
    }

    // Turning but hidden until the first page starts.
    ui->LOADER_browser->start(shell::colorDark);
    ui->LOADER_browser->hide();
    // Starts at the first card. showUrlResults later changes only x, through the same loaderX, so
    // the height set by the form is kept.
    ui->LOADER_browser->move(browse_page::loaderX(ui->ZONE_res_0->x()), ui->LOADER_browser->y());

    initGraphicaly(false);
}

PageBrowseTest::~PageBrowseTest() {
    // While the main window is being destroyed it has closed its window
    // itself, and is no longer a main window to call. The controller's view
    // and layout pointers clear themselves when the children go.
    if (mainWindow != nullptr && app::MainWindow::instance() == mainWindow) {
        mainWindow->closeExternalWindow();
    }
}

void PageBrowseTest::initGraphicaly(bool running) {
    // Set before the calls to the main window below, so they already run with the new state.
    testShown = running;
    if (!running) {
        mainWindow->markInteraction();
        setCardTextsVisible(false);
        const QColor idle = browse_page::idleCardColor();
        // Outline, corner and body get the same colour, so an idle card is one flat shape; its
        // texts were hidden just before.
        for (int index = 0; index < Ui::BrowseTest::cardCount; ++index) {
            loadCard(index,
                     {browse_page::kCardOutline, browse_page::kCardCorner, browse_page::kCardBody},
                     idle);
        }
        retranslate();

        // The engine's browser draws on this view through the controller.
        auto* layout = new QVBoxLayout(ui->ZONE_hide_scrolls);
        // A name before :: is looked up among namespaces and types only, so `ui` means the
        // namespace here and not the member of the same name. The view starts as a child of the
        // page; addWidget below moves it to the browser zone, which then owns it together with the
        // layout.
        auto* view = new ui::LiveView(this);
        controller->browseLayout = layout;
        controller->setBrowseView(view);
        layout->addWidget(view);
        layout->setContentsMargins(0, 0, 0, 0);
        mainWindow->setExternalWindowVisible(false, browse_page::kCaller);
        // The idle branch ends here. It creates a layout and a view on each run, and a widget
        // takes only one layout, so it belongs to construction alone.
        return;
    }
    mainWindow->setExternalWindowVisible(true, browse_page::kCaller);
    ui->LOADER_browser->show();
    mainWindow->hideTransition();
    setCardTextsVisible(true);
    for (int index = 0; index < Ui::BrowseTest::cardCount; ++index) {
        // Empty finds mean no replacements: the cards return to the drawing's own colours, and the
        // grade colours come later, card by card.
        loadCard(index, {}, {});
    }
}

void PageBrowseTest::setCardTextsVisible(bool visible) {
    for (const Ui::BrowseCard& card : ui->cards()) {
        for (QWidget* widget : std::initializer_list<QWidget*>{
                 card.title, card.logo, card.durationTitle, card.durationValue, card.durationUnit,
                 card.weightTitle, card.weightValue, card.weightUnit, card.perfTitle,
                 card.perfValue}) {
            widget->setVisible(visible);
        }
    }
}

// Finds and replacements pair up by index. The finds are attribute texts of the drawing as stored,
// not colours from an earlier call, so the same constants serve for the idle look and for the
// grades.
void PageBrowseTest::loadCard(int index, const QStringList& finds, const QColor& colour) {
    QStringList replacements;
    for (const QString& find : finds) {
        replacements.append(browse_page::recoloured(find, colour));
    }
    ui->cards()[static_cast<std::size_t>(index)].background->load(QStringLiteral("ZRx5"), finds,
                                                                  replacements, true);
}

// The loader follows `text` and not `showOverlay`: a call with a text and showOverlay false still
// starts it inside the hidden zone. Raising comes first because the constructor may have raised
// the start controls above this zone.
void PageBrowseTest::setStatus(bool showOverlay, bool showMasks, const QString& text) {
    ui->ZONE_disappear->raise();
    if (text.isEmpty()) {
        ui->LOADER_->stop(true);
    } else {
        ui->LOADER_->start(shell::colorDark);
    }
    ui->TXT_loader->setText(text);
    for (QWidget* mask :
         std::initializer_list<QWidget*>{ui->GRAPH_result_ZWRB_, ui->GRAPH_result_ZWRT_,
                                         ui->GRAPH_result_ZWL_, ui->GRAPH_Line_misery_}) {
        mask->setVisible(showMasks);
    }
    ui->ZONE_disappear->setVisible(showOverlay);
}

void PageBrowseTest::setUrls(QStringList urls) {
    const auto cards = ui->cards();
    // Bounded by both sides: 3 addresses fill 3 cards and leave the other titles unchanged, while
    // 7 fill only the five there are.
    const auto count = std::min<qsizetype>(urls.size(), Ui::BrowseTest::cardCount);
    for (qsizetype i = 0; i < count; ++i) {
        shell::setElidedLabelText(cards[static_cast<std::size_t>(i)].title,
                                  shell::stripUrlScheme(urls[i]), 1.0f, 1);
    }
    // The titles are set while the card texts are still hidden, so they appear already filled in.
    initGraphicaly(true);
    ui->LOADER_browser->show();
}

void PageBrowseTest::setProgress(double percent) {
    ui->GRAPH_globalProgressBar->animateTo(browse_page::progressFraction(percent));
    ui->TXT_globalProgress->setText(browse_page::progressText(percent));
}

void PageBrowseTest::showUrlResults(const QList<std::uint64_t>& bytesTransferred,
                                    const QList<std::uint32_t>& loadingTimes,
                                    const QList<double>& performanceRates,
                                    const QStringList& statuses, bool browseDisabled) {
    QStringList bytes, times, rates;
    for (const auto value : bytesTransferred) {
        bytes.append(QString::number(value));
    }
    for (const auto value : loadingTimes) {
        times.append(QString::number(value));
    }
    for (const auto value : performanceRates) {
        rates.append(QString::number(value));
    }

    // The list length tells which page is new: 3 rates give k = 2, the third card. The size is
    // signed, so an empty list gives -1 and is caught below, as are 6 rates with k = 5.
    const qsizetype k = performanceRates.size() - 1;
    // Only the first five pages have a card; nothing else is read.
    if (k < 0 || k >= Ui::BrowseTest::cardCount) {
        return;
    }
    // A disabled test may come without times: they read as 0.
    const std::uint32_t time = k < loadingTimes.size() ? loadingTimes[k] : 0;
    const double rate = performanceRates[k];
    // A missing status becomes an empty text, which differs from "Ok" and therefore takes the
    // status branch below.
    const QString status = k < statuses.size() ? statuses[k] : QString();
    const QColor grade = browse_page::gradeColor(rate, browseDisabled);

    const auto cards = ui->cards();
    const Ui::BrowseCard& card = cards[static_cast<std::size_t>(k)];
    card.durationValue->setText(browse_page::timeText(time, browseDisabled));
    // For any status but "Ok" its translated name takes the place of the rate, and the title above
    // it is cleared, since no rate is shown. The text style set here keeps its font and alignment;
    // only its colour is replaced further down.
    if (status != QLatin1String("Ok")) {
        card.perfValue->setText(mainWindow->translateKey(status));
        styleStatusText(card.perfValue);
        card.perfTitle->setText(QString());
    } else {
        card.perfValue->setText(browse_page::rateText(rate, browseDisabled));
    }
    // The body is left out of the finds and stays white; only outline and corner take the grade.
    loadCard(static_cast<int>(k), {browse_page::kCardOutline, browse_page::kCardCorner}, grade);
    // After the status style: the grade colour replaces its red.
    card.perfValue->setStyleSheet(QStringLiteral("color:") + shell::colorToRgbText(grade));

    // After k = 1 the loader moves to the card at index 2. After k = 4 there is no further card,
    // so it stops.
    if (k + 1 < Ui::BrowseTest::cardCount) {
        ui->LOADER_browser->move(
            browse_page::loaderX(cards[static_cast<std::size_t>(k + 1)].zone->x()),
            ui->LOADER_browser->y());
    } else {
        ui->LOADER_browser->stop(true);
    }
}

// Needed when fewer than five pages were tested: showUrlResults stops the loader itself only at
// the fifth card.
void PageBrowseTest::endCards() {
    ui->LOADER_browser->stop(true);
}

void PageBrowseTest::placeExternalWindow(QWidget* window) {
    if (window == nullptr) {
        return;
    }
    // A separate window is positioned in screen coordinates, so the zone's corner is converted
    // first. Only the position changes, not the size, and later moves of the page are not
    // followed: the caller has to call again.
    window->move(ui->ZONE_hide_scrolls->mapToGlobal(QPoint(0, 0)));
    window->raise();
}

void PageBrowseTest::retranslate() {
    for (const Ui::BrowseCard& card : ui->cards()) {
        card.perfTitle->setText(mainWindow->translateKey("Perform"));
        card.durationTitle->setText(mainWindow->translateKey("Duration"));
        card.durationUnit->setText(mainWindow->translateKey("ms"));
    }
    ui->TXT_browseExplained->setText(mainWindow->translateKey("BrowseExplain"));
    QPushButton* button = ui->BUTTON_launch;
    // Elided from the full translation each time, so a shorter text in another language is not cut
    // by an earlier result. The width is measured in the button's current font.
    button->setText(
        QFontMetrics(button->font())
            .elidedText(mainWindow->translateKey("BStartTest"), Qt::ElideRight, button->width()));
}

void PageBrowseTest::styleStatusText(QLabel* label) {
    label->setAlignment(Qt::AlignHCenter);
    // Works on a copy of the label's font, so the family stays and only size and weight change.
    QFont font = label->font();
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    label->setFont(font);
    label->setStyleSheet(shell::styleTextRed);
}

void PageBrowseTest::startTest() {
    // A release while a series runs is ignored. The start controls are hidden before the
    // controller is called, so they are already gone when the tests begin.
    if (controller->testRunning) {
        return;
    }
    ui->GRAPH_waiting->hide();
    ui->BUTTON_launch->hide();
    ui->GRAPH_gauge->hide();
    controller->startTests();
}
