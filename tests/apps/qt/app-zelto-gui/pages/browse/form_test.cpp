// The browsing page's form: its tree (names, classes, parents, geometry,
// font sizes once the page set its faces), its record's members in order,
// the stacking of every container and the form's own placeholders.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <cstddef>
#include <string>
#include <vector>

#include "apps/qt/app-zelto-gui/shell/bars/bars_fixture.h"
#include "browse_page_fixture.h"
#include "pages/page_browse_test_form.h"
#include "shell/gauges/curve_progress_bar.h"
#include "shell/gauges/waiting_gauge.h"
#include "shell/loader.h"

namespace {

using zelto_gui_test::BrowsePageFixture;
using zelto_gui_test::FormRow;

// Pins the browsing page's widget tree from two sides. One test builds the real page through the
// fixture and compares it with a table of rows. The others run setupUi on a bare widget, so they
// see the form's own values before a page changes them: member layout, stacking, overlay positions
// and placeholders. The five cards repeat one set of twelve widgets, told apart by the digit that
// ends each name, which loops and macros generate here. A widget added to the form needs an entry
// in the row table, the member table and its container's stacking list.
class BrowseForm : public BrowsePageFixture {};

TEST_F(BrowseForm, WidgetsSitWhereTheFormPutsThemWithThePagesFontSizes) {
    makePage();
    // The card rows, named per card.
    std::vector<std::string> names;
    // Exactly the 5 × (1 + 11) names pushed below. Growing past this could reallocate the vector
    // and leave the c_str() pointers taken earlier dangling, so another widget per card needs a
    // larger number.
    names.reserve(60);
    // Each row gives name, class, parent and rectangle, with a font size where text is set.
    // Rectangles are relative to the parent. The page's own rectangle stays empty because its size
    // is checked separately below.
    std::vector<FormRow> rows = {
        {"BrowseTest", "PageBrowseTest", "ZONE_encapsuler", {}},
        {"ZONE_results", "QWidget", "BrowseTest", {0, 410, 1000, 140}},
        {"GRAPH_result_ZWL", "SVG", "BrowseTest", {0, 30, 769, 387}},
        {"GRAPH_result_ZWRB", "SVG", "BrowseTest", {670, 320, 664, 97}},
        {"GRAPH_result_ZWRT", "SVG", "BrowseTest", {670, 30, 664, 283}},
        {"BUTTON_launch", "QPushButton", "BrowseTest", {215, 144, 172, 172}, 20},
        {"GRAPH_globalProgressBar", "CurveProgressBar", "BrowseTest", {660, 100, 81, 261}},
        {"TXT_globalProgress", "QLabel", "BrowseTest", {652, 211, 61, 26}, 20},
        {"TXT_browseExplained", "QLabel", "BrowseTest", {800, 40, 191, 351}, 12},
        {"GRAPH_globalProgressBar_back", "CurveProgressBar", "BrowseTest", {660, 100, 81, 261}},
        {"ZONE_background", "QWidget", "BrowseTest", {0, 0, 1000, 550}},
        {"GRAPH_gauge", "SVG", "BrowseTest", {80, 10, 440, 440}},
        // The page moves the loader over the first card.
        {"LOADER_browser", "Loader", "BrowseTest", {78, 481, 50, 50}},
        {"ZONE_hide_scrolls", "QWidget", "BrowseTest", {15, 45, 611, 356}},
        {"ZONE_disappear", "QWidget", "BrowseTest", {0, 30, 1000, 388}},
        {"GRAPH_result_ZWRB_", "SVG", "ZONE_disappear", {670, 290, 664, 97}},
        {"GRAPH_result_ZWRT_", "SVG", "ZONE_disappear", {670, 0, 664, 283}},
        {"GRAPH_result_ZWL_", "SVG", "ZONE_disappear", {0, 0, 769, 387}},
        {"LOADER_", "Loader", "ZONE_disappear", {250, 150, 80, 80}},
        {"TXT_loader", "QLabel", "ZONE_disappear", {150, 240, 281, 26}, 14},
        {"GRAPH_Line_misery_", "QWidget", "ZONE_disappear", {771, 281, 229, 11}},
        {"GRAPH_waiting", "WaitingGauge", "BrowseTest", {207, 136, 188, 188}},
        {"GRAPH_Line_misery", "QWidget", "BrowseTest", {771, 311, 229, 11}},
    };
    // One widget of a card: the stem plus the card's digit is its object name, and the rectangle
    // is relative to that card's zone, so one table serves all five cards.
    struct CardChild {
        const char* stem;
        const char* className;
        QRect geometry;
        int pixelSize;
    };
    const CardChild children[] = {
        {"TXT_resultsTitle_", "QLabel", {51, 24, 124, 20}, 14},
        {"GRAPH_background_", "SVG", {0, 0, 194, 127}, 0},
        {"LOGO_results_", "QLabel", {2, 3, 50, 50}, 35},
        {"TXT_resultsDurationTitle_", "QLabel", {28, 59, 81, 20}, 10},
        {"TXT_resultsWeightTitle_", "QLabel", {28, 74, 81, 20}, 10},
        {"TXT_resultsPerfTitle_", "QLabel", {28, 100, 81, 20}, 10},
        {"TXT_resultsDurationValue_", "QLabel", {112, 57, 50, 20}, 15},
        {"TXT_resultsDurationUnit_", "QLabel", {170, 60, 20, 16}, 10},
        {"TXT_resultsWeightValue_", "QLabel", {51, 72, 111, 20}, 15},
        {"TXT_resultsWeightUnit_", "QLabel", {170, 73, 20, 20}, 10},
        {"TXT_resultsPerfValue_", "QLabel", {20, 90, 161, 31}, 25},
    };
    for (int n = 0; n < 5; ++n) {
        names.push_back("ZONE_res_" + std::to_string(n));
        // This pointer is used as the parent name of the eleven rows that follow, while more names
        // are still being pushed.
        const char* zone = names.back().c_str();  // reserved: the names stay put
        // Cards stand 200 pixels apart from x = 3, so card 2 starts at 3 + 400 = 403.
        rows.push_back({zone, "QWidget", "ZONE_results", {3 + 200 * n, 10, 200, 130}});
        for (const CardChild& c : children) {
            names.push_back(c.stem + std::to_string(n));
            rows.push_back({names.back().c_str(), c.className, zone, c.geometry, c.pixelSize});
        }
    }
    // The page itself plus its 82 widgets: 22 single ones and 5 cards of 12. A row lost from the
    // tables stops the test here.
    ASSERT_EQ(rows.size(), 1u + 82u);
    zelto_gui_test::checkForm(page(), rows);
    EXPECT_EQ(page().size(), QSize(1000, 550));
    // The page's face replaces the form's font whole: the rate is not bold.
    EXPECT_FALSE(card(2).perfValue->font().bold());
}

// The record's members: 82 pointers in creation order, each to the widget
// of its name.
TEST(BrowseFormRecord, MembersFollowTheCreationOrder) {
    QWidget page;
    Ui::BrowseTest form;
    form.setupUi(&page);
    struct Member {
        const char* name;
        std::size_t offset;
        const QWidget* widget;
    };
// Takes name, offset and pointer from one token, so the three cannot disagree. It reads the local
// variable form and works only where that is in scope.
#define BROWSE_MEMBER(m)                        \
    Member {                                    \
#m, offsetof(Ui::BrowseTest, m), form.m \
    }
// Pastes the card's digit onto each member name, in the order the record declares them: the zone
// first, then its eleven children.
#define BROWSE_CARD(n)                                                                          \
    BROWSE_MEMBER(ZONE_res_##n), BROWSE_MEMBER(TXT_resultsTitle_##n),                           \
        BROWSE_MEMBER(GRAPH_background_##n), BROWSE_MEMBER(LOGO_results_##n),                   \
        BROWSE_MEMBER(TXT_resultsDurationTitle_##n), BROWSE_MEMBER(TXT_resultsWeightTitle_##n), \
        BROWSE_MEMBER(TXT_resultsPerfTitle_##n), BROWSE_MEMBER(TXT_resultsDurationValue_##n),   \
        BROWSE_MEMBER(TXT_resultsDurationUnit_##n), BROWSE_MEMBER(TXT_resultsWeightValue_##n),  \
        BROWSE_MEMBER(TXT_resultsWeightUnit_##n), BROWSE_MEMBER(TXT_resultsPerfValue_##n)
    const Member members[] = {
        BROWSE_MEMBER(ZONE_results),
        BROWSE_CARD(0),
        BROWSE_CARD(1),
        BROWSE_CARD(2),
        BROWSE_CARD(3),
        BROWSE_CARD(4),
        BROWSE_MEMBER(GRAPH_result_ZWL),
        BROWSE_MEMBER(GRAPH_result_ZWRB),
        BROWSE_MEMBER(GRAPH_result_ZWRT),
        BROWSE_MEMBER(BUTTON_launch),
        BROWSE_MEMBER(GRAPH_globalProgressBar),
        BROWSE_MEMBER(TXT_globalProgress),
        BROWSE_MEMBER(TXT_browseExplained),
        BROWSE_MEMBER(GRAPH_globalProgressBar_back),
        BROWSE_MEMBER(ZONE_background),
        BROWSE_MEMBER(GRAPH_gauge),
        BROWSE_MEMBER(LOADER_browser),
        BROWSE_MEMBER(ZONE_hide_scrolls),
        BROWSE_MEMBER(ZONE_disappear),
        BROWSE_MEMBER(GRAPH_result_ZWRB_),
        BROWSE_MEMBER(GRAPH_result_ZWRT_),
        BROWSE_MEMBER(GRAPH_result_ZWL_),
        BROWSE_MEMBER(LOADER_),
        BROWSE_MEMBER(TXT_loader),
        BROWSE_MEMBER(GRAPH_Line_misery_),
        BROWSE_MEMBER(GRAPH_waiting),
        BROWSE_MEMBER(GRAPH_Line_misery),
    };
#undef BROWSE_CARD
#undef BROWSE_MEMBER
    ASSERT_EQ(std::size(members), 82u);
    // With the offsets checked below, this leaves no room for padding or for a member that the
    // table omits.
    EXPECT_EQ(sizeof(Ui::BrowseTest), 82 * sizeof(QWidget*));
    for (std::size_t i = 0; i < std::size(members); ++i) {
        SCOPED_TRACE(members[i].name);
        // The table's position is the expected slot. Card n starts at slot 1 + 12n, so
        // GRAPH_result_ZWL follows the cards at slot 61, which is byte 488 with 8-byte pointers.
        EXPECT_EQ(members[i].offset, i * sizeof(QWidget*));
        // Ends the test on a null member, since the next line dereferences it.
        ASSERT_NE(members[i].widget, nullptr);
        EXPECT_EQ(members[i].widget->objectName(), members[i].name);
    }
}

TEST(BrowseFormRecord, ContainersStackInTheFormsOrder) {
    QWidget page;
    Ui::BrowseTest form;
    form.setupUi(&page);
    EXPECT_EQ(page.objectName(), "BrowseTest");
    // Stacking differs from creation order: ZONE_results is created first but stands tenth here.
    // The two progress bars share one rectangle, so their relative order decides which one covers
    // the other.
    EXPECT_EQ(
        zelto_gui_test::stacking(page),
        (QStringList{"ZONE_disappear", "ZONE_background", "GRAPH_result_ZWL", "GRAPH_result_ZWRT",
                     "GRAPH_result_ZWRB", "TXT_globalProgress", "TXT_browseExplained",
                     "GRAPH_globalProgressBar_back", "GRAPH_globalProgressBar", "ZONE_results",
                     "ZONE_hide_scrolls", "GRAPH_gauge", "BUTTON_launch", "LOADER_browser",
                     "GRAPH_waiting", "GRAPH_Line_misery"}));
    EXPECT_EQ(zelto_gui_test::stacking(*form.ZONE_results),
              (QStringList{"ZONE_res_0", "ZONE_res_1", "ZONE_res_2", "ZONE_res_3", "ZONE_res_4"}));
    // Within a card the background comes before the title, although the title is created first.
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(n);
        QStringList expected{
            "GRAPH_background_",         "TXT_resultsTitle_",        "LOGO_results_",
            "TXT_resultsDurationTitle_", "TXT_resultsWeightTitle_",  "TXT_resultsPerfTitle_",
            "TXT_resultsDurationValue_", "TXT_resultsDurationUnit_", "TXT_resultsWeightValue_",
            "TXT_resultsWeightUnit_",    "TXT_resultsPerfValue_"};
        for (QString& name : expected) {
            name += QString::number(n);
        }
        EXPECT_EQ(zelto_gui_test::stacking(*form.cards()[static_cast<std::size_t>(n)].zone),
                  expected);
    }
    EXPECT_EQ(zelto_gui_test::stacking(*form.ZONE_disappear),
              (QStringList{"GRAPH_result_ZWRB_", "GRAPH_result_ZWRT_", "GRAPH_result_ZWL_",
                           "LOADER_", "TXT_loader", "GRAPH_Line_misery_"}));
    // Each overlay copy covers its namesake.
    for (const auto& [copy, original] :
         {std::pair{form.GRAPH_result_ZWRB_, form.GRAPH_result_ZWRB},
          std::pair{form.GRAPH_result_ZWRT_, form.GRAPH_result_ZWRT},
          std::pair{form.GRAPH_result_ZWL_, form.GRAPH_result_ZWL}}) {
        // The copies are children of ZONE_disappear, so its position is added before comparing:
        // the copy at (670, 290) moved by (0, 30) lands on its original at (670, 320).
        EXPECT_EQ(copy->geometry().translated(form.ZONE_disappear->pos()), original->geometry());
    }
    EXPECT_EQ(form.GRAPH_Line_misery_->geometry().translated(form.ZONE_disappear->pos()),
              form.GRAPH_Line_misery->geometry());
}

TEST(BrowseFormRecord, AFormAloneShowsPlaceholdersAndKeepsAGivenName) {
    // The name is set before setupUi, which fills in "BrowseTest" only when the widget has none,
    // as the previous test shows.
    QWidget page;
    page.setObjectName("mine");
    Ui::BrowseTest form;
    form.setupUi(&page);
    EXPECT_EQ(page.objectName(), "mine");
    EXPECT_EQ(page.font().families(), QStringList{"Webdings"});
    EXPECT_EQ(form.TXT_loader->text(), "...");
    EXPECT_EQ(form.BUTTON_launch->text(), ".");
    EXPECT_EQ(form.TXT_browseExplained->textFormat(), Qt::PlainText);
    EXPECT_TRUE(form.TXT_browseExplained->wordWrap());
    EXPECT_EQ(form.TXT_loader->textInteractionFlags(), Qt::NoTextInteraction);
    for (const Ui::BrowseCard& card : form.cards()) {
        // A glyph in the icon face, not the reference as text.
        EXPECT_EQ(card.logo->textFormat(), Qt::RichText);
        // text() returns the source string, not the drawn glyph. Only the rich text format checked
        // above turns the reference into one character.
        EXPECT_EQ(card.logo->text(), "&#xe002;");
        // The form alone gives a bold 25 point font; the first test finds it no longer bold once
        // the page has set its own face.
        EXPECT_EQ(card.perfValue->font().pointSize(), 25);
        EXPECT_TRUE(card.perfValue->font().bold());
        EXPECT_EQ(card.perfValue->alignment(), Qt::AlignRight | Qt::AlignVCenter);
        EXPECT_EQ(card.durationValue->textInteractionFlags(), Qt::NoTextInteraction);
        EXPECT_NE(card.title->textInteractionFlags(), Qt::NoTextInteraction);
        EXPECT_TRUE(card.zone->styleSheet().isEmpty());
    }
    // The loader's maximum lies below its minimum: the minimum wins.
    for (const QSize size : {QSize(20, 20), QSize(80, 60), QSize(50, 50)}) {
        // The requested size is capped by the maximum first and raised to the minimum last, so
        // smaller and larger requests both end at 50 by 50.
        form.LOADER_browser->resize(size);
        EXPECT_EQ(form.LOADER_browser->size(), QSize(50, 50));
    }
    EXPECT_FALSE(form.GRAPH_gauge->isInteractive());
    EXPECT_FALSE(form.GRAPH_gauge->acceptDrops());
    // Unlike the gauge, the card backgrounds stay interactive, though neither accepts drops.
    EXPECT_TRUE(form.GRAPH_background_0->isInteractive());
    EXPECT_FALSE(form.GRAPH_background_0->acceptDrops());
}

}  // namespace
