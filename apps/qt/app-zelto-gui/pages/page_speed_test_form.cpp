/*
 * Builds the speed test page's widget tree: every widget gets its parent, object name, fixed
 * rectangle and font in code, and its pointer is kept in a field for the page to use. A few local
 * helpers create a widget and apply the common settings, and setupUi calls them zone by zone:
 * charts, phase results, gauge, start screen, then the page-wide layers. Rectangles are relative
 * to the parent and no layout is installed, so overlapping is deliberate and the stacking calls
 * that close most zones are part of the design. The texts set here are mostly placeholders, and
 * nothing is measured or hidden here.
 */
#include "pages/page_speed_test_form.h"

#include <QFont>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QSizePolicy>
#include <QWidget>
#include <initializer_list>

#include "shell/charts/chart_latency.h"
#include "shell/charts/chart_rate_flow.h"
#include "shell/design_font.h"
#include "shell/form_child.h"
#include "shell/gauges/gradient_gauge.h"
#include "shell/gauges/unit_gauge.h"
#include "shell/gauges/waiting_gauge.h"
#include "shell/label_overlay.h"
#include "shell/loader.h"
#include "shell/picture.h"
#include "shell/svg_view.h"

namespace Ui {
// Named: a unity batch shares the anonymous namespace with the other forms.
namespace speed_form {

using shell::clearHelpTexts;
using shell::designFont;

// Note the sense of `helpTexts`: true, the default, means the new widget is passed to
// clearHelpTexts; false leaves its help texts as formChild set them.
template <typename Widget>
Widget* child(QWidget* parent, const char* name, QRect geometry, const QFont& font,
              bool helpTexts = true) {
    auto* widget = shell::formChild<Widget>(parent, name, geometry, font);
    if (helpTexts) {
        clearHelpTexts(widget);
    }
    return widget;
}

// Holds the label settings that differ from call to call; the defaults give a plain-text label
// showing "..." until the page sets a real text. Callers use designated initializers, which must
// follow the declaration order, so reordering these fields breaks calls such as {.alignment = ...,
// .wordWrap = ...}.
struct LabelLook {
    QString text = QStringLiteral("...");
    Qt::TextFormat format = Qt::PlainText;
    Qt::Alignment alignment = {};
    bool wordWrap = false;
    bool noInteraction = false;
    bool mouseTracking = false;
};

// The page's labels lie over its animated gauge, charts and bars.
QLabel* label(QWidget* parent, const char* name, QRect geometry, const QFont& font,
              const LabelLook& look = {}) {
    auto* widget = child<QLabel>(parent, name, geometry, font);
    shell::overlay(widget);
    widget->setMouseTracking(look.mouseTracking);
    widget->setTextFormat(look.format);
    widget->setText(look.text);
    // An empty alignment means "not given" and keeps QLabel's own default, left and vertically
    // centred, as for TXT_current.
    if (look.alignment) {
        widget->setAlignment(look.alignment);
    }
    widget->setWordWrap(look.wordWrap);
    // QLabel lets the mouse follow links by default; this switches that off too, so the label
    // reacts to no text interaction at all.
    if (look.noInteraction) {
        widget->setTextInteractionFlags(Qt::NoTextInteraction);
    }
    return widget;
}

// A display-only view: it takes no drops and is not interactive. GRAPH_gaugeLine is made through
// child directly and so does not get these two settings.
SVG* drawing(QWidget* parent, const char* name, QRect geometry, const QFont& font) {
    auto* view = child<SVG>(parent, name, geometry, font);
    view->setAcceptDrops(false);
    view->setInteractive(false);
    return view;
}

// The text is a required argument because it differs by use: the sponsor button stays empty, while
// the launch and server choice buttons start with dots as placeholders.
QPushButton* button(QWidget* parent, const char* name, QRect geometry, const QFont& font,
                    const QString& text) {
    auto* widget = child<QPushButton>(parent, name, geometry, font);
    widget->setCursor(Qt::PointingHandCursor);
    widget->setFlat(false);
    widget->setText(text);
    return widget;
}

constexpr Qt::Alignment kCentre = Qt::AlignCenter;
constexpr Qt::Alignment kLeftTop = Qt::AlignLeft | Qt::AlignTop;
constexpr Qt::Alignment kRightBottom = Qt::AlignRight | Qt::AlignBottom;
constexpr Qt::Alignment kLeftBottom = Qt::AlignLeft | Qt::AlignBottom;
constexpr Qt::Alignment kCentreTop = Qt::AlignHCenter | Qt::AlignTop;

}  // namespace speed_form

// Zones must be created before their contents, since each field is read as the parent of the
// widgets that follow. Object names repeat the field names; keep the two in step when renaming.
void PageSpeedTest::setupUi(QWidget* page) {
    using namespace speed_form;
    // A name the caller has already given is kept; the default applies only to an unnamed page.
    if (page->objectName().isEmpty()) {
        page->setObjectName("PageSpeedTest");
    }
    // All coordinates below assume this 1000 by 550 area. With no layout, resizing the page later
    // neither moves nor scales the children.
    page->resize(1000, 550);
    const QFont base = designFont();
    page->setFont(base);
    page->setWindowTitle(QStringLiteral("Form"));
    clearHelpTexts(page);
    page->setWindowFilePath(QString());

    ZONE_test = child<QWidget>(page, "ZONE_test", {0, 0, 1000, 551}, base);
    ZONE_test->setAutoFillBackground(false);

    // Charts and the server's description.
    ZONE_graphs = child<QWidget>(ZONE_test, "ZONE_graphs", {340, 10, 660, 411}, base);
    ZONE_graphs->setAutoFillBackground(false);
    const QFont baseNoKerning = designFont(0, {.kerning = false});
    GRAPH_ZWRT = drawing(ZONE_graphs, "GRAPH_ZWRT", {0, 20, 664, 283}, baseNoKerning);
    // The latency and rate charts share one rectangle, so only one can usefully be visible at a
    // time. Move or resize them together.
    GRAPH_latency = child<ChartLatency>(ZONE_graphs, "GRAPH_latency", {150, 79, 490, 201}, base);
    GRAPH_curve = child<ChartRateFlow>(ZONE_graphs, "GRAPH_curve", {150, 79, 490, 201}, base);
    PICTO_serverType =
        label(ZONE_graphs, "PICTO_serverType", {100, 325, 54, 56}, base, {.text = QString()});
    PICTO_serverType->setAutoFillBackground(false);
    // The pixmap has to come after label(), which sets an empty text: a QLabel holds either text
    // or a picture, and setting the text afterwards would drop the picture. Scaled contents then
    // stretch it to the 54 by 56 rectangle.
    PICTO_serverType->setPixmap(QPixmap(QStringLiteral(":/src/server_basic.png")));
    PICTO_serverType->setScaledContents(true);
    PICTO_serverType->setAlignment(kCentre);
    TXT_serverDescAdd = label(ZONE_graphs, "TXT_serverDescAdd", {170, 325, 391, 21}, designFont(14),
                              {.alignment = kLeftTop, .wordWrap = true});
    PICTO_serverLogo = child<picture>(ZONE_graphs, "PICTO_serverLogo", {575, 322, 72, 72}, base);
    PICTO_serverLogo->setAutoFillBackground(false);
    PICTO_serverLogo->setTextFormat(Qt::PlainText);
    PICTO_serverLogo->setText(QString());
    PICTO_serverLogo->setAlignment(kCentre);
    PICTO_serverLogo->setTextInteractionFlags(Qt::NoTextInteraction);
    FLAG_server = label(ZONE_graphs, "FLAG_server", {200, 377, 21, 15}, base,
                        {.text = QString(), .alignment = kCentre, .noInteraction = true});
    FLAG_server->setEnabled(true);
    FLAG_server->setMinimumSize(0, 0);
    FLAG_server->setMaximumSize(100, 100);
    FLAG_server->setAutoFillBackground(false);
    FLAG_server->setFrameShape(QFrame::Box);
    FLAG_server->setScaledContents(true);
    FLAG_server->setIndent(0);
    // Has the same rectangle as PICTO_serverLogo, so a change to one must be made to the other.
    BUTTON_launchSponsor =
        button(ZONE_graphs, "BUTTON_launchSponsor", {575, 322, 72, 72}, base, QString());
    GRAPH_ZWRB = drawing(ZONE_graphs, "GRAPH_ZWRB", {0, 310, 664, 97}, baseNoKerning);
    // The glyph is written as a character entity, which is decoded only as rich text; with the
    // helper's plain-text default the label would show the characters of the entity itself.
    LOGO_current =
        label(ZONE_graphs, "LOGO_current", {126, 24, 50, 50}, designFont(40),
              {.text = QStringLiteral("&#xe051;"), .format = Qt::RichText, .alignment = kCentre});
    TXT_current =
        label(ZONE_graphs, "TXT_current", {180, 30, 451, 41}, designFont(20, {.bold = false}));
    TXT_serverDescName = label(ZONE_graphs, "TXT_serverDescName", {170, 350, 391, 21},
                               designFont(14), {.alignment = kLeftTop, .wordWrap = true});
    TXT_serverDescCountry = label(ZONE_graphs, "TXT_serverDescCountry", {170, 377, 31, 21},
                                  designFont(14), {.alignment = kLeftTop, .wordWrap = true});
    LOGO_IPv6_Server = label(ZONE_graphs, "LOGO_IPv6_Server", {220, 370, 51, 32},
                             designFont(40, {.bold = false, .kerning = false}),
                             {.text = QStringLiteral("."),
                              .alignment = kCentre,
                              .noInteraction = true,
                              .mouseTracking = true});
    LOGO_IPv6_Server->setEnabled(true);
    // The negative margin enlarges the drawing area by 26 pixels on each side, from 51 by 32 to
    // 103 by 84, so the size 40 glyph is laid out in a larger box around the same centre. The
    // widget's own rectangle still clips what is painted.
    LOGO_IPv6_Server->setMargin(-26);
    shell::raiseInOrder({GRAPH_ZWRT, GRAPH_ZWRB, GRAPH_latency, GRAPH_curve, FLAG_server,
                         PICTO_serverType, TXT_serverDescAdd, LOGO_current, TXT_current,
                         BUTTON_launchSponsor, PICTO_serverLogo, TXT_serverDescName,
                         TXT_serverDescCountry, LOGO_IPv6_Server});

    // The strip of the three phase results; ZONE_test clips its lower part.
    ZONE_results = child<QWidget>(ZONE_test, "ZONE_results", {0, 420, 1001, 151}, base);
    // These rectangles are relative to a result card and shared by all three cards. The main value
    // is right-aligned and ends at x = 50 + 111 = 161, and its unit is left-aligned from 170, so a
    // longer value grows to the left and the gap to the unit stays the same.
    const QRect iconRect{3, 2, 50, 50};
    const QRect mainRect{50, 68, 111, 51};
    const QRect unitRect{170, 74, 91, 40};
    const QRect secondRect{170, 46, 101, 20};
    const LabelLook valueLook{.alignment = kRightBottom, .mouseTracking = true};
    const LabelLook unitLook{.alignment = kLeftBottom, .mouseTracking = true};
    const LabelLook soonLook{.alignment = kCentre};
    // Passes the glyph as a real character, not an entity, so automatic format detection is enough
    // here. The code points lie in Unicode's private use area, so the picture depends on the font.
    const auto icon = [&](QWidget* zone, const char* name, char16_t glyph) {
        return label(zone, name, iconRect, designFont(37),
                     {.text = QString(QChar(glyph)), .format = Qt::AutoText, .alignment = kCentre});
    };

    // The three cards are 277 wide and start at x = 90, 400 and 710, a step of 310 that leaves 33
    // pixels between them. Each ends at y = 2 + 126 = 128, or 548 in ZONE_test, above its lower
    // edge at 551, so the clipping does not cut them.
    ZONE_result_Latency =
        child<QWidget>(ZONE_results, "ZONE_result_Latency", {710, 2, 277, 126}, base);
    // `zone` is the parent for the current card's widgets and is reassigned for each card. A
    // widget created before the reassignment would land in the previous card.
    QWidget* zone = ZONE_result_Latency;
    GRAPH_resultsLat = drawing(zone, "GRAPH_resultsLat", {0, 0, 277, 126}, baseNoKerning);
    LOGO_resultsLat = icon(zone, "LOGO_resultsLat", u'\ue06f');
    TXT_resultsLatTitle =
        label(zone, "TXT_resultsLatTitle", {50, 20, 211, 20}, designFont(16, {.bold = false}));
    TXT_resultsLatJitter = label(zone, "TXT_resultsLatJitter", {170, 64, 101, 20}, designFont(15));
    TXT_resultsLatMin =
        label(zone, "TXT_resultsLatMin", mainRect, designFont(30, {.bold = true}), valueLook);
    TXT_resultsLatJitterTitle =
        label(zone, "TXT_resultsLatJitterTitle", {50, 64, 110, 20}, designFont(14));
    TXT_resultsLatMinUnit =
        label(zone, "TXT_resultsLatMinUnit", unitRect, designFont(16), unitLook);
    TXT_resultsLatSoon =
        label(zone, "TXT_resultsLatSoon", {44, 55, 211, 31}, designFont(16), soonLook);
    TXT_resultsLatAvg = label(zone, "TXT_resultsLatAvg", secondRect, designFont(15));
    TXT_resultsLatAvgTitle =
        label(zone, "TXT_resultsLatAvgTitle", {50, 46, 110, 20}, designFont(14));
    shell::raiseInOrder({GRAPH_resultsLat, LOGO_resultsLat, TXT_resultsLatTitle,
                         TXT_resultsLatJitter, TXT_resultsLatMin, TXT_resultsLatJitterTitle,
                         TXT_resultsLatMinUnit, TXT_resultsLatAvg, TXT_resultsLatAvgTitle,
                         TXT_resultsLatSoon});

    ZONE_result_Upload =
        child<QWidget>(ZONE_results, "ZONE_result_Upload", {400, 2, 277, 126}, base);
    // From here the widgets belong to the upload card. Unlike the latency card, this one and the
    // download card have no raise call: siblings stack in creation order, so the drawing must be
    // created first and the "soon" label last.
    zone = ZONE_result_Upload;
    GRAPH_resultsUp = drawing(zone, "GRAPH_resultsUp", {0, 0, 277, 126}, baseNoKerning);
    TXT_resultsUpAvg = label(zone, "TXT_resultsUpAvg", secondRect, designFont(15));
    TXT_resultsUpTitle =
        label(zone, "TXT_resultsUpTitle", {50, 20, 211, 20}, designFont(16, {.bold = false}));
    TXT_resultsUpPeak =
        label(zone, "TXT_resultsUpPeak", mainRect, designFont(30, {.bold = true}), valueLook);
    LOGO_resultsUp = icon(zone, "LOGO_resultsUp", u'\ue06d');
    TXT_resultsUpAvgTitle = label(zone, "TXT_resultsUpAvgTitle", {50, 45, 110, 20}, designFont(14));
    TXT_resultsUpPeakUnit =
        label(zone, "TXT_resultsUpPeakUnit", unitRect, designFont(16), unitLook);
    TXT_resultsUpSoon =
        label(zone, "TXT_resultsUpSoon", {44, 55, 211, 31}, designFont(16), soonLook);

    ZONE_result_Download =
        child<QWidget>(ZONE_results, "ZONE_result_Download", {90, 2, 277, 126}, base);
    zone = ZONE_result_Download;
    GRAPH_resultsDown = drawing(zone, "GRAPH_resultsDown", {0, 0, 277, 126}, baseNoKerning);
    TXT_resultsDownAvg = label(zone, "TXT_resultsDownAvg", secondRect, designFont(15));
    LOGO_resultsDown = icon(zone, "LOGO_resultsDown", u'\ue070');
    TXT_resultsDownTitle =
        label(zone, "TXT_resultsDownTitle", {50, 21, 220, 20}, designFont(16, {.bold = false}));
    TXT_resultsDownPeak =
        label(zone, "TXT_resultsDownPeak", mainRect, designFont(30, {.bold = true}), valueLook);
    TXT_resultsDownAvgTitle =
        label(zone, "TXT_resultsDownAvgTitle", {50, 45, 110, 20}, designFont(14));
    TXT_resultsDownPeakUnit =
        label(zone, "TXT_resultsDownPeakUnit", unitRect, designFont(16), unitLook);
    TXT_resultsDownSoon =
        label(zone, "TXT_resultsDownSoon", {44, 54, 211, 31}, designFont(16), soonLook);

    // At x = 0 to 50 the loader sits left of the first card, which starts at 90. The gaps between
    // cards are only 33 wide, so at another card it would overlap a neighbour; the raise order
    // below settles which one is in front.
    LOADER_result = child<Loader>(ZONE_results, "LOADER_result", {0, 55, 50, 50}, base, false);
    shell::raiseInOrder(
        {ZONE_result_Upload, ZONE_result_Latency, LOADER_result, ZONE_result_Download});

    // The gauge.
    ZONE_gauge = child<QWidget>(ZONE_test, "ZONE_gauge", {10, 0, 461, 450}, base);
    // The dial parts are concentric: this one is centred at (-20 + 220, 10 + 220) = (200, 230),
    // and the gradient and waiting gauges at (201, 230). Moving or resizing one means recomputing
    // the others.
    GRAPH_gauge = drawing(ZONE_gauge, "GRAPH_gauge", {-20, 10, 440, 440}, base);
    TXT_gaugeResult = label(ZONE_gauge, "TXT_gaugeResult", {110, 131, 181, 120}, designFont(45),
                            {.alignment = kCentre, .noInteraction = true});
    TXT_gaugeProgress = label(ZONE_gauge, "TXT_gaugeProgress", {110, 332, 181, 60},
                              designFont(34, {.bold = false, .kerning = false, .strikeOut = false}),
                              {.alignment = kCentre, .noInteraction = true});
    GRAPH_gradient = child<GradientGauge>(ZONE_gauge, "GRAPH_gradient", {30, 59, 342, 342}, base);
    // Lies inside the lower part of TXT_gaugeResult's box; both end at y = 251. The figure is
    // centred around y = 191 and the unit around 225, which keeps them apart.
    TXT_gaugeResultUnit = label(ZONE_gauge, "TXT_gaugeResultUnit", {110, 200, 181, 51},
                                designFont(20), {.alignment = kCentre, .noInteraction = true});
    GRAPH_gaugeUnit = child<UnitGauge>(ZONE_gauge, "GRAPH_gaugeUnit", {-20, 10, 440, 440}, base);
    GRAPH_gaugeLine = child<SVG>(ZONE_gauge, "GRAPH_gaugeLine", {122, 241, 150, 5}, base, false);
    GRAPH_waiting =
        child<WaitingGauge>(ZONE_gauge, "GRAPH_waiting", {107, 136, 188, 188}, base, false);
    GRAPH_waiting->setAutoFillBackground(false);
    TXT_gaugePhase =
        label(ZONE_gauge, "TXT_gaugePhase", {110, 249, 181, 51}, designFont(12, {.bold = false}),
              {.alignment = kCentreTop, .wordWrap = true, .noInteraction = true});
    LOGO_gaugePhase = label(ZONE_gauge, "LOGO_gaugePhase", {110, 261, 181, 51}, designFont(45),
                            {.format = Qt::RichText, .alignment = kCentre, .noInteraction = true});
    // Starts 325 pixels left of its zone, so only the part from the zone's left edge on is seen.
    // It goes first in the raise order, behind the dial and its texts.
    GRAPH_cache = drawing(ZONE_gauge, "GRAPH_cache", {-325, 30, 769, 387}, base);
    shell::raiseInOrder({GRAPH_cache, GRAPH_gaugeUnit, GRAPH_gauge, GRAPH_gradient, GRAPH_gaugeLine,
                         GRAPH_waiting, TXT_gaugeProgress, TXT_gaugeResult, TXT_gaugeResultUnit,
                         TXT_gaugePhase, LOGO_gaugePhase});
    // The zones overlap: ZONE_gauge reaches x = 471 while ZONE_graphs starts at 340, and its last
    // 30 rows lie under ZONE_results, which starts at 420. The order decides which zone is drawn
    // over the other there.
    shell::raiseInOrder({ZONE_gauge, ZONE_results, ZONE_graphs});

    // The start screen.
    ZONE_homePage = child<QWidget>(page, "ZONE_homePage", {0, 0, 1001, 331}, base);
    TXT_homePage = label(ZONE_homePage, "TXT_homePage", {540, 100, 441, 181}, designFont(12),
                         {.alignment = kLeftTop, .wordWrap = true, .noInteraction = true});
    TXT_homePageTitle = label(ZONE_homePage, "TXT_homePageTitle", {540, 60, 441, 31},
                              designFont(20), {.alignment = kLeftTop});
    BUTTON_launch = button(ZONE_homePage, "BUTTON_launch", {125, 144, 172, 172},
                           designFont(25, {.bold = false}), QStringLiteral("."));
    // setSizePolicy replaces the whole policy, and a new QSizePolicy has the height-for-width flag
    // off, so the button's own flag is copied over first.
    QSizePolicy launchPolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    launchPolicy.setHorizontalStretch(0);
    launchPolicy.setVerticalStretch(0);
    launchPolicy.setHeightForWidth(BUTTON_launch->sizePolicy().hasHeightForWidth());
    BUTTON_launch->setSizePolicy(launchPolicy);
    // Reaches x = 621 while the start screen's texts begin at 540, so it is raised first to stay
    // behind them.
    LOGO_i =
        label(ZONE_homePage, "LOGO_i", {400, 10, 221, 201}, designFont(140),
              {.text = QStringLiteral("&#xe00c;"), .format = Qt::RichText, .alignment = kCentre});
    shell::raiseInOrder({LOGO_i, TXT_homePage, TXT_homePageTitle, BUTTON_launch});

    ZONE_serversList = child<QWidget>(page, "ZONE_serversList", {0, 0, 1000, 550}, base);
    // A child of the page, not of ZONE_homePage, so hiding the start screen does not hide this
    // button; its visibility has to be handled separately.
    BUTTON_serverChoice = button(page, "BUTTON_serverChoice", {781, 416, 221, 31}, designFont(16),
                                 QStringLiteral("..."));
    BUTTON_serverChoice->setMinimumSize(0, 30);
    // 16777215 is Qt's limit for a widget's size, so the width is unbounded and only the height is
    // held between 30 and 100.
    BUTTON_serverChoice->setMaximumSize(16777215, 100);
    BUTTON_serverChoice->setAutoFillBackground(false);
    // Clears any shortcut. QPushButton derives a new one whenever a text containing an ampersand
    // mnemonic is set, so a later setText can bring one back.
    BUTTON_serverChoice->setShortcut(QKeySequence());
    ZONE_background = child<QWidget>(page, "ZONE_background", {0, 0, 1000, 550}, base, false);
    // ZONE_test covers the whole page and is raised above the start screen, the background and the
    // server list, so it must be hidden for those to be seen. The server choice button is raised
    // last, above all of these zones.
    shell::raiseInOrder(
        {ZONE_homePage, ZONE_background, ZONE_serversList, ZONE_test, BUTTON_serverChoice});

    // Matches child object names against slots named in the on_object_signal pattern, so it must
    // run after all children exist and have their names.
    QMetaObject::connectSlotsByName(page);
}

}  // namespace Ui
