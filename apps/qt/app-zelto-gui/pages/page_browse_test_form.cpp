/*
 * Builds the widget tree of a 1000 x 550 page in code, from small helpers that create a named,
 * placed child with its font. setupUi creates the widgets, stores each pointer in a public member,
 * and ends by raising the page's direct children in the order they must overlap. Each result card
 * is built as a BrowseCard, flattened to a tuple and tied to the twelve numbered members; cards()
 * regroups those members into the struct. Macro, tuple and struct must therefore keep one field
 * order. Until setupUi has run, the members and what cards() returns are null.
 */
#include "pages/page_browse_test_form.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <initializer_list>
#include <tuple>

#include "shell/design_font.h"
#include "shell/gauges/curve_progress_bar.h"
#include "shell/gauges/waiting_gauge.h"
#include "shell/loader.h"
#include "shell/svg_view.h"

// The twelve members of card n, in the form's order.
#define BROWSE_CARD_MEMBERS(n)                                                                 \
    ZONE_res_##n, TXT_resultsTitle_##n, GRAPH_background_##n, LOGO_results_##n,                \
        TXT_resultsDurationTitle_##n, TXT_resultsWeightTitle_##n, TXT_resultsPerfTitle_##n,    \
        TXT_resultsDurationValue_##n, TXT_resultsDurationUnit_##n, TXT_resultsWeightValue_##n, \
        TXT_resultsWeightUnit_##n, TXT_resultsPerfValue_##n

namespace Ui {
// The helpers carry names of their own: a unity batch may hold the other
// forms' helpers in this anonymous namespace too.
namespace {

// AlignCenter already joins the horizontal and vertical flags, so all three constants centre the
// text vertically.
constexpr Qt::Alignment kBrowseLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kBrowseRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kBrowseCentre = Qt::AlignCenter;

// A named child at its place, with the design font; named before anything
// else, since the drawing views name their scenes after their parent.
template <typename Widget>
Widget* browseChild(QWidget* parent, const QString& name, QRect geometry, int pointSize = 0) {
    // The parent owns the child and deletes it with itself, so the raw pointers the form keeps
    // need no delete.
    auto* widget = new Widget(parent);
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    widget->setFont(shell::designFont(pointSize));
    return widget;
}

// A label showing the placeholder "...", without text interaction unless
// `selectable`.
QLabel* browseLabel(QWidget* parent, const QString& name, QRect geometry, int pointSize,
                    Qt::Alignment alignment = kBrowseLeft, bool selectable = false) {
    auto* widget = browseChild<QLabel>(parent, name, geometry, pointSize);
    widget->setText(QStringLiteral("..."));
    widget->setAlignment(alignment);
    if (!selectable) {
        widget->setTextInteractionFlags(Qt::NoTextInteraction);
    }
    return widget;
}

// A graph view: not interactive and refusing drops, unlike a plain view.
template <typename View>
View* browseGraphView(QWidget* parent, const QString& name, QRect geometry) {
    // setInteractive belongs to QGraphicsView, so View has to derive from it; labels, buttons and
    // plain widgets go through browseChild instead.
    auto* view = browseChild<View>(parent, name, geometry);
    view->setInteractive(false);
    view->setAcceptDrops(false);
    return view;
}

// With both scroll bars off, a scene larger than the view is clipped and no bar takes room from
// the drawing.
Loader* browseLoaderView(QWidget* parent, const QString& name, QRect geometry) {
    auto* view = browseGraphView<Loader>(parent, name, geometry);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return view;
}

// Raises `widgets` in turn: the last lies on top.
void browseStack(std::initializer_list<QWidget*> widgets) {
    // raise() only orders a widget among its siblings, so a list should hold children of one
    // parent. A sibling left out ends up below all the listed ones.
    for (QWidget* widget : widgets) {
        widget->raise();
    }
}

// Gives the same text as the member's name: "ZONE_res_" with 3 becomes "ZONE_res_3".
QString browseCardName(const char* stem, int n) {
    return QLatin1String(stem) + QString::number(n);
}

// The zone is the parent of the card's other eleven widgets: their coordinates are relative to it,
// and moving, hiding or deleting the zone takes them along.
BrowseCard buildBrowseCard(QWidget* strip, int n) {
    BrowseCard card{};
    // Cards stand 200 pixels apart: card 0 starts at x = 3 and card 4 at 803. That last zone
    // reaches 1003 in a strip 1000 wide, but its background is 194 wide and ends at 997, inside
    // the strip.
    card.zone =
        browseChild<QWidget>(strip, browseCardName("ZONE_res_", n), {3 + 200 * n, 10, 200, 130});
    QWidget* zone = card.zone;
    card.title = browseLabel(zone, browseCardName("TXT_resultsTitle_", n), {51, 24, 124, 20}, 14,
                             kBrowseLeft, true);
    // Plain text keeps markup characters in the address from being read as formatting.
    card.title->setTextFormat(Qt::PlainText);  // the address the web service gave
    // Made with browseChild and not browseGraphView, so only drops are refused here and the
    // interactive flag keeps its default.
    card.background =
        browseChild<SVG>(zone, browseCardName("GRAPH_background_", n), {0, 0, 194, 127});
    card.background->setAcceptDrops(false);
    card.logo = browseChild<QLabel>(zone, browseCardName("LOGO_results_", n), {2, 3, 50, 50}, 35);
    // Rich text makes the label decode the numeric entity into one character; as plain text the
    // entity would be shown letter by letter.
    card.logo->setTextFormat(Qt::RichText);
    card.logo->setText(QStringLiteral("&#xe002;"));
    card.logo->setAlignment(kBrowseCentre);
    card.durationTitle =
        browseLabel(zone, browseCardName("TXT_resultsDurationTitle_", n), {28, 59, 81, 20}, 10);
    card.weightTitle =
        browseLabel(zone, browseCardName("TXT_resultsWeightTitle_", n), {28, 74, 81, 20}, 10);
    card.perfTitle =
        browseLabel(zone, browseCardName("TXT_resultsPerfTitle_", n), {28, 100, 81, 20}, 10);
    card.durationValue = browseLabel(zone, browseCardName("TXT_resultsDurationValue_", n),
                                     {112, 57, 50, 20}, 15, kBrowseRight);
    card.durationUnit =
        browseLabel(zone, browseCardName("TXT_resultsDurationUnit_", n), {170, 60, 20, 16}, 10);
    card.weightValue = browseLabel(zone, browseCardName("TXT_resultsWeightValue_", n),
                                   {51, 72, 111, 20}, 15, kBrowseCentre);
    card.weightUnit =
        browseLabel(zone, browseCardName("TXT_resultsWeightUnit_", n), {170, 73, 20, 20}, 10);
    card.perfValue = browseLabel(zone, browseCardName("TXT_resultsPerfValue_", n),
                                 {20, 90, 161, 31}, 25, kBrowseRight);
    // Replaces the regular font browseLabel has just set, as that helper has no parameter for the
    // weight.
    card.perfValue->setFont(shell::designFont(25, {.bold = true}));
    // The picture lies under the title, although created after it.
    browseStack({card.background, card.title, card.logo, card.durationTitle, card.weightTitle,
                 card.perfTitle, card.durationValue, card.durationUnit, card.weightValue,
                 card.weightUnit, card.perfValue});
    return card;
}

// Must follow the order of BROWSE_CARD_MEMBERS exactly. Swapping two fields of one type, such as
// weightTitle and perfTitle, would still compile and put the wrong label in a member.
auto browseCardTuple(const BrowseCard& c) {
    return std::tuple(c.zone, c.title, c.background, c.logo, c.durationTitle, c.weightTitle,
                      c.perfTitle, c.durationValue, c.durationUnit, c.weightValue, c.weightUnit,
                      c.perfValue);
}

}  // namespace

// Meant for one call per page: a second call would add another set of children and point the
// members at those, with the first set still in place.
void BrowseTest::setupUi(QWidget* page) {
    if (page->objectName().isEmpty()) {
        page->setObjectName(QStringLiteral("BrowseTest"));
    }
    page->resize(1000, 550);
    page->setFont(shell::designFont());
    page->setWindowTitle(QStringLiteral("Form"));

    // The cards start at y = 10 and are 130 high, which fills the strip's 140 pixels exactly.
    ZONE_results = browseChild<QWidget>(page, "ZONE_results", {0, 410, 1000, 140});
    // The macro pastes its argument into member names, so the index must be a literal digit and a
    // loop can't replace these five lines.
    std::tie(BROWSE_CARD_MEMBERS(0)) = browseCardTuple(buildBrowseCard(ZONE_results, 0));
    std::tie(BROWSE_CARD_MEMBERS(1)) = browseCardTuple(buildBrowseCard(ZONE_results, 1));
    std::tie(BROWSE_CARD_MEMBERS(2)) = browseCardTuple(buildBrowseCard(ZONE_results, 2));
    std::tie(BROWSE_CARD_MEMBERS(3)) = browseCardTuple(buildBrowseCard(ZONE_results, 3));
    std::tie(BROWSE_CARD_MEMBERS(4)) = browseCardTuple(buildBrowseCard(ZONE_results, 4));

    GRAPH_result_ZWL = browseGraphView<SVG>(page, "GRAPH_result_ZWL", {0, 30, 769, 387});
    // The right-hand views run past the page (670 + 664 = 1334 against 1000). Children are clipped
    // to their parent, so only their left 330 pixels can show.
    GRAPH_result_ZWRB = browseGraphView<SVG>(page, "GRAPH_result_ZWRB", {670, 320, 664, 97});
    GRAPH_result_ZWRT = browseGraphView<SVG>(page, "GRAPH_result_ZWRT", {670, 30, 664, 283});
    BUTTON_launch = browseChild<QPushButton>(page, "BUTTON_launch", {215, 144, 172, 172}, 20);
    BUTTON_launch->setText(QStringLiteral("."));
    BUTTON_launch->setCursor(Qt::PointingHandCursor);
    GRAPH_globalProgressBar =
        browseChild<CurveProgressBar>(page, "GRAPH_globalProgressBar", {660, 100, 81, 261});
    TXT_globalProgress =
        browseLabel(page, "TXT_globalProgress", {652, 211, 61, 26}, 20, kBrowseRight);
    TXT_browseExplained =
        browseLabel(page, "TXT_browseExplained", {800, 40, 191, 351}, 12, kBrowseLeft);
    TXT_browseExplained->setTextFormat(Qt::PlainText);
    TXT_browseExplained->setWordWrap(true);
    // Has the same rectangle as GRAPH_globalProgressBar and is raised just before it, so it lies
    // directly underneath.
    GRAPH_globalProgressBar_back =
        browseChild<CurveProgressBar>(page, "GRAPH_globalProgressBar_back", {660, 100, 81, 261});
    ZONE_background = browseChild<QWidget>(page, "ZONE_background", {0, 0, 1000, 550});
    GRAPH_gauge = browseGraphView<SVG>(page, "GRAPH_gauge", {80, 10, 440, 440});
    LOADER_browser = browseLoaderView(page, "LOADER_browser", {70, 481, 50, 50});
    // The maximum lies below the minimum: the minimum wins, the loader keeps
    // 50 x 50 whatever it is given.
    LOADER_browser->setMinimumSize(50, 50);
    LOADER_browser->setMaximumSize(30, 30);
    ZONE_hide_scrolls = browseChild<QWidget>(page, "ZONE_hide_scrolls", {15, 45, 611, 356});

    // This zone starts at y = 30, so its children repeat the places of their namesakes on the
    // page: GRAPH_result_ZWRB_ at y = 290 falls on 320, and GRAPH_Line_misery_ at 281 falls on
    // 311. Move both of a pair together.
    ZONE_disappear = browseChild<QWidget>(page, "ZONE_disappear", {0, 30, 1000, 388});
    GRAPH_result_ZWRB_ =
        browseGraphView<SVG>(ZONE_disappear, "GRAPH_result_ZWRB_", {670, 290, 664, 97});
    GRAPH_result_ZWRT_ =
        browseGraphView<SVG>(ZONE_disappear, "GRAPH_result_ZWRT_", {670, 0, 664, 283});
    GRAPH_result_ZWL_ = browseGraphView<SVG>(ZONE_disappear, "GRAPH_result_ZWL_", {0, 0, 769, 387});
    LOADER_ = browseLoaderView(ZONE_disappear, "LOADER_", {250, 150, 80, 80});
    LOADER_->setMinimumSize(0, 0);
    LOADER_->setMaximumSize(1000, 1000);
    // Centred under LOADER_: 150 + 281 / 2 and 250 + 80 / 2 both give about x = 290.
    TXT_loader = browseLabel(ZONE_disappear, "TXT_loader", {150, 240, 281, 26}, 14, kBrowseCentre);
    GRAPH_Line_misery_ =
        browseChild<QWidget>(ZONE_disappear, "GRAPH_Line_misery_", {771, 281, 229, 11});

    // Concentric with BUTTON_launch: 207 + 94 and 215 + 86 give x = 301, 136 + 94 and 144 + 86
    // give y = 230. It stands 8 pixels out on each side.
    GRAPH_waiting = browseChild<WaitingGauge>(page, "GRAPH_waiting", {207, 136, 188, 188});
    GRAPH_Line_misery = browseChild<QWidget>(page, "GRAPH_Line_misery", {771, 311, 229, 11});

    // Lists all the direct children of the page from bottom to top. A new one has to be added
    // here, or it ends up under everything, ZONE_disappear included. The children of
    // ZONE_disappear keep their creation order inside it.
    browseStack({ZONE_disappear, ZONE_background, GRAPH_result_ZWL, GRAPH_result_ZWRT,
                 GRAPH_result_ZWRB, TXT_globalProgress, TXT_browseExplained,
                 GRAPH_globalProgressBar_back, GRAPH_globalProgressBar, ZONE_results,
                 ZONE_hide_scrolls, GRAPH_gauge, BUTTON_launch, LOADER_browser, GRAPH_waiting,
                 GRAPH_Line_misery});
}

// Raising cardCount without adding an entry here would still compile and leave the extra cards
// with null pointers.
std::array<BrowseCard, BrowseTest::cardCount> BrowseTest::cards() const {
    return {BrowseCard{BROWSE_CARD_MEMBERS(0)}, BrowseCard{BROWSE_CARD_MEMBERS(1)},
            BrowseCard{BROWSE_CARD_MEMBERS(2)}, BrowseCard{BROWSE_CARD_MEMBERS(3)},
            BrowseCard{BROWSE_CARD_MEMBERS(4)}};
}

}  // namespace Ui
