// The streaming page's form: every widget by name, class, parent, place and
// pixel size once the page gave it its fonts, in the record's member order;
// the stacking of each container; what the form fixes whatever happens
// later.
#include <gtest/gtest.h>

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <array>
#include <bit>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "apps/qt/app-zelto-gui/shell/bars/bars_fixture.h"
#include "shell/loader.h"
#include "stream_page_fixture.h"

namespace {

using zelto_gui_test::checkForm;
using zelto_gui_test::FormRow;
using zelto_gui_test::stacking;
using zelto_gui_test::StreamPageFixture;

// Compares the streaming form with a table of expected rows, one per pointer in the form's record
// and in the same order. The first test opens the real page, passes the widget rows to checkForm,
// then walks the record's pointers beside the rows, so a row in the wrong place fails even if its
// contents are right. The other two tests call setupUi on a bare QWidget and see what the form
// alone leaves, before the page restacks, restyles or hides anything.
constexpr std::size_t kMembers = 54;

// The record holds one pointer per widget or layout and nothing else.
static_assert(sizeof(Ui::StreamingTest) == kMembers * sizeof(void*));

// The members in declaration order; each one derives from QObject first.
std::array<QObject*, kMembers> members(const Ui::StreamingTest& form) {
    // The cast copies raw pointer bits without any base-class adjustment, so it holds only while
    // QObject is the first base of every member's type and the sizes match.
    return std::bit_cast<std::array<QObject*, kMembers>>(form);
}

// Ten rows for result zone n, whose left edge is x inside ZONE_results. The other nine name the
// zone as parent, so their rectangles are relative to it and are the same in all three zones, but
// for one label.
std::vector<FormRow> zoneRows(int n, int x) {
    const auto name = [n](const char* stem) {
        // One deque serves every call and lives until the program ends. Adding at the end of a
        // deque leaves its existing strings where they are; a growing vector would move short
        // strings and leave earlier rows with dangling pointers.
        static std::deque<std::string> names;  // the rows point into it
        names.push_back(stem + std::to_string(n));
        return names.back().c_str();
    };
    const char* zone = name("ZONE_result_");
    // The rate label of zone 2 is narrower but keeps its right edge: 120 + 131 and 110 + 141 both
    // give 251, which is also where the two time values end (180 + 71).
    return {
        {zone, "QWidget", "ZONE_results", {x, 1, 300, 130}},
        {name("GRAPH_results_"), "SVG", zone, {0, 0, 277, 126}},
        {name("TXT_IndTitle_"), "QLabel", zone, {30, 40, 181, 28}, 9},
        {name("TXT_PreTitle_"), "QLabel", zone, {30, 65, 181, 28}, 9},
        {name("TXT_TampTitle_"), "QLabel", zone, {30, 90, 181, 28}, 9},
        {name("TXT_IndValue_"), "QLabel", zone,
         n == 2 ? QRect(120, 34, 131, 26) : QRect(110, 34, 141, 26), 22},
        {name("TXT_PreValue_"), "QLabel", zone, {180, 65, 71, 27}, 9},
        {name("TXT_TampValue_"), "QLabel", zone, {180, 90, 71, 27}, 9},
        {name("LOGO_results_"), "QLabel", zone, {0, 2, 50, 50}, 30},
        {name("TXT_res_"), "QLabel", zone, {50, 15, 71, 26}, 16},
    };
}

// The rows follow the record's order: 3 here, 3 times 10 for the zones, then 21, which makes 54. A
// new member needs its row at the matching place and a higher kMembers.
std::vector<FormRow> formRows() {
    std::vector<FormRow> rows = {
        // The page has moved the loader over the first zone.
        {"LOADER_video", "Loader", "StreamingTest", {215, 472, 50, 50}},
        {"GRAPH_progressBar", "ProgressBar", "StreamingTest", {15, 389, 611, 5}},
        {"ZONE_results", "QWidget", "StreamingTest", {0, 420, 1000, 135}},
    };
    // The steps between zones differ, 320 and then 330 pixels, so each x is listed and not
    // computed.
    for (const auto& [n, x] : {std::pair{0, 30}, std::pair{1, 350}, std::pair{2, 680}}) {
        for (const FormRow& row : zoneRows(n, x)) {
            rows.push_back(row);
        }
    }
    // The shapes inside ZONE_disappear cover their twins on the page exactly: the zone starts at y
    // 30, so GRAPH_result_ZWRB_ at 290 lands on 320. The layout's row has an empty rectangle and
    // is there to keep the indices aligned.
    const std::vector<FormRow> rest = {
        {"GRAPH_result_ZWRT", "SVG", "StreamingTest", {670, 30, 664, 283}},
        {"GRAPH_result_ZWL", "SVG", "StreamingTest", {0, 30, 769, 387}},
        {"GRAPH_result_ZWRB", "SVG", "StreamingTest", {670, 320, 664, 97}},
        {"BUTTON_launch", "QPushButton", "StreamingTest", {215, 144, 172, 172}, 20},
        {"GRAPH_globalProgressBar", "CurveProgressBar", "StreamingTest", {660, 100, 81, 261}},
        {"TXT_globalProgress", "QLabel", "StreamingTest", {647, 211, 61, 26}, 20},
        {"TXT_streamExplained", "QLabel", "StreamingTest", {800, 40, 191, 351}, 12},
        {"GRAPH_Line_misery", "QWidget", "StreamingTest", {771, 311, 229, 11}},
        {"GRAPH_globalProgressBar_back", "CurveProgressBar", "StreamingTest", {660, 100, 81, 261}},
        {"ZONE_background", "QWidget", "StreamingTest", {0, 0, 1000, 550}},
        {"GRAPH_gauge", "SVG", "StreamingTest", {80, 10, 440, 440}},
        {"ZONE_stream", "QFrame", "StreamingTest", {15, 45, 611, 344}},
        {"ZONE_streamLayout", "QGridLayout", "ZONE_stream", {}},
        {"ZONE_disappear", "QWidget", "StreamingTest", {0, 30, 1000, 388}},
        {"GRAPH_result_ZWRB_", "SVG", "ZONE_disappear", {670, 290, 664, 97}},
        {"GRAPH_result_ZWRT_", "SVG", "ZONE_disappear", {670, 0, 664, 283}},
        {"GRAPH_result_ZWL_", "SVG", "ZONE_disappear", {0, 0, 769, 387}},
        {"TXT_loader", "QLabel", "ZONE_disappear", {150, 230, 281, 26}, 14},
        {"LOADER_", "Loader", "ZONE_disappear", {250, 140, 80, 80}},
        {"GRAPH_Line_misery_", "QWidget", "ZONE_disappear", {771, 281, 229, 11}},
        {"GRAPH_waiting", "WaitingGauge", "StreamingTest", {207, 136, 188, 188}},
    };
    rows.insert(rows.end(), rest.begin(), rest.end());
    return rows;
}

using StreamForm = StreamPageFixture;

TEST_F(StreamForm, MembersPlacesAndPixelSizesFollowTheTable) {
    openStreamPage();
    const std::vector<FormRow> rows = formRows();
    // Fatal, since the loop below indexes the rows up to kMembers.
    ASSERT_EQ(rows.size(), kMembers);
    EXPECT_EQ(page().objectName(), "StreamingTest");
    EXPECT_EQ(page().size(), QSize(1000, 550));
    // Equal minimum and maximum sizes fix the page at 1000 by 550.
    EXPECT_EQ(page().minimumSize(), QSize(1000, 550));
    EXPECT_EQ(page().maximumSize(), QSize(1000, 550));

    // The widgets; the layout is no widget and is checked by member.
    std::vector<FormRow> widgets;
    for (const FormRow& row : rows) {
        if (std::string_view(row.name) != "ZONE_streamLayout") {
            widgets.push_back(row);
        }
    }
    checkForm(page(), widgets);
    const std::array<QObject*, kMembers> pointers = members(form());
    for (std::size_t i = 0; i < kMembers; ++i) {
        SCOPED_TRACE(i);
        // Stops before a null member would be dereferenced on the next line.
        ASSERT_NE(pointers[i], nullptr);
        EXPECT_EQ(pointers[i]->objectName(), rows[i].name);
    }
    EXPECT_EQ(form().ZONE_stream->layout(), form().ZONE_streamLayout);
    // With no spacing and no margins, a view put into the layout fills the whole frame.
    EXPECT_EQ(form().ZONE_streamLayout->spacing(), 0);
    EXPECT_EQ(form().ZONE_streamLayout->contentsMargins(), QMargins());
    // The logos show one glyph, not their character reference.
    EXPECT_EQ(form().LOGO_results_1->textFormat(), Qt::RichText);
    // The time values carry font tags around the number, so they need rich text; the rates are
    // shown literally.
    EXPECT_EQ(form().TXT_PreValue_2->textFormat(), Qt::RichText);
    EXPECT_EQ(form().TXT_IndValue_0->textFormat(), Qt::PlainText);
    EXPECT_EQ(form().TXT_IndValue_0->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_FALSE(form().ZONE_background->isEnabled());
    EXPECT_FALSE(form().ZONE_disappear->isEnabled());
}

// As the form leaves it; the page then raises its start button.
TEST(StreamFormAlone, EachContainerIsStackedInItsOrder) {
    QWidget page;
    // Value initialisation sets every pointer to null before setupUi fills the record.
    Ui::StreamingTest form{};
    form.setupUi(&page);
    struct Case {
        QWidget* container;
        QStringList bottomToTop;
    };
    // Order matters where siblings overlap: the button's square, 172 wide at x 215, lies inside
    // the waiting gauge's, 188 wide at x 207, and here the gauge is still above it.
    const Case cases[] = {
        {&page,
         {"ZONE_disappear", "ZONE_background", "GRAPH_Line_misery", "GRAPH_result_ZWRB",
          "GRAPH_result_ZWRT", "GRAPH_result_ZWL", "TXT_globalProgress", "TXT_streamExplained",
          "ZONE_results", "LOADER_video", "GRAPH_gauge", "BUTTON_launch", "GRAPH_waiting",
          "GRAPH_globalProgressBar_back", "GRAPH_globalProgressBar", "ZONE_stream",
          "GRAPH_progressBar"}},
        {form.ZONE_results, {"ZONE_result_0", "ZONE_result_1", "ZONE_result_2"}},
        {form.ZONE_result_1,
         {"GRAPH_results_1", "TXT_IndTitle_1", "TXT_PreTitle_1", "TXT_TampTitle_1",
          "TXT_IndValue_1", "TXT_PreValue_1", "TXT_TampValue_1", "LOGO_results_1", "TXT_res_1"}},
        {form.ZONE_disappear,
         {"GRAPH_result_ZWL_", "GRAPH_result_ZWRB_", "GRAPH_result_ZWRT_", "TXT_loader", "LOADER_",
          "GRAPH_Line_misery_"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.container->objectName().toStdString());
        EXPECT_EQ(stacking(*c.container), c.bottomToTop);
    }
}

TEST(StreamFormAlone, NamesOnlyAnUnnamedPageAndKeepsItsLoaderAt50) {
    struct Case {
        QString name;
        QString expected;
    };
    // An empty object name is replaced by the form's own; a name set beforehand survives.
    for (const Case& c : {Case{"", "StreamingTest"}, Case{"ownName", "ownName"}}) {
        QWidget bare;
        bare.setObjectName(c.name);
        Ui::StreamingTest form{};
        form.setupUi(&bare);
        EXPECT_EQ(bare.objectName(), c.expected);
        EXPECT_EQ(bare.windowTitle(), "Form");
        EXPECT_TRUE(form.BUTTON_launch->font().bold());
        // The size is still in points here; pointSize would return -1 once a pixel size had been
        // set.
        EXPECT_EQ(form.BUTTON_launch->font().pointSize(), 20);
        // Placeholders, no style, nothing hidden.
        EXPECT_EQ(form.TXT_res_0->text(), "...");
        EXPECT_EQ(form.BUTTON_launch->text(), ".");
        // text() returns the source string, so the character reference is seen here even though
        // the label draws a glyph.
        EXPECT_EQ(form.LOGO_results_2->text(), "&#xe016;");
        EXPECT_EQ(form.TXT_res_0->font().family(), "Webdings");
        EXPECT_TRUE(form.BUTTON_launch->styleSheet().isEmpty());
        EXPECT_FALSE(form.ZONE_disappear->isHidden());

        // Requests below and above 50 are both tried, the last one wider than high, so a missing
        // minimum or maximum would show.
        for (const QSize size : {QSize(10, 10), QSize(30, 30), QSize(200, 80)}) {
            form.LOADER_video->resize(size);
            EXPECT_EQ(form.LOADER_video->size(), QSize(50, 50));
        }
    }
}

}  // namespace
