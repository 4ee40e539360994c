// The history page's and the history entry's forms: widgets by name, class,
// parent, place and pixel size once the page or entry gave them their fonts;
// the stacking of the containers; the table placeholders.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <bit>

#include "apps/qt/app-zelto-gui/shell/bars/bars_fixture.h"
#include "history_fixture.h"

namespace {

using zelto_gui_test::checkForm;
using zelto_gui_test::FormRow;
using zelto_gui_test::HistoryFixture;
using zelto_gui_test::stacking;

// Each form holds one pointer per widget or layout and nothing else.
static_assert(sizeof(Ui::PageHistory) == 44 * sizeof(void*));
// On a 64-bit build 151 pointers make 1208 bytes, so a member added to or taken from the form
// stops the build here until the count changes with it.
static_assert(sizeof(Ui::CellHistory) == 151 * sizeof(void*));

using HistoryForms = HistoryFixture;

// Each row gives name, class, parent, rectangle and, where it matters, the font's pixel size. The
// fonts come from the page, so the test needs a page built by the window and not just the bare
// form.
TEST_F(HistoryForms, PageWidgetsFollowTheTable) {
    // The first load is not waited for: geometry, fonts and stacking belong to the built page, not
    // to the entries a load would list.
    openHistory();
    // Header labels sit in layouts: no fixed geometry.
    const std::vector<FormRow> rows = {
        {"PageHistory", "PageHistory", "ZONE_encapsuler", {}},
        {"ZONE_title_history", "QWidget", "PageHistory", {365, 0, 608, 41}},
        {"LOGO_type", "QLabel", "ZONE_title_type", {}, 20},
        {"TXT_type", "QLabel", "ZONE_title_type", {}, 12},
        {"LOGO_latOrScore", "QLabel", "ZONE_title_latOrScore", {}, 20},
        {"TXT_latOrScore", "QLabel", "ZONE_title_latOrScore", {}, 12},
        {"BOX_selected", "QCheckBox", "ZONE_title_selected", {}},
        {"LIST_list_history", "QListWidget", "PageHistory", {365, 40, 636, 511}},
        {"BUTTON_suppr", "QPushButton", "PageHistory", {420, 521, 461, 29}},
        {"TXT_suppr", "QLabel", "BUTTON_suppr", {0, 0, 461, 28}, 15},
        {"MAP_google", "QGVMap", "PageHistory", {-10, -10, 391, 571}},
        {"BUTTON_swap_back", "QPushButton", "PageHistory", {10, 8, 31, 25}, 15},
        {"ZONE_sure", "QFrame", "PageHistory", {480, 220, 331, 151}},
        {"TXT_sure", "QLabel", "ZONE_sure", {10, 10, 311, 61}, 15},
        {"BUTTON_sure_yes", "QPushButton", "ZONE_sure", {10, 100, 131, 41}, 15},
        {"BUTTON_sure_no", "QPushButton", "ZONE_sure", {190, 100, 131, 41}, 15},
        {"ZONE_loading", "QWidget", "PageHistory", {0, 0, 1000, 550}},
        {"LOADER_history", "Loader", "ZONE_loading", {455, 180, 90, 90}},
        {"TXT_loading", "QLabel", "ZONE_loading", {384, 269, 231, 41}, 14},
        {"TXT_copyright", "QLabel", "PageHistory", {0, 500, 373, 51}, 10},
        {"BUTTON_skip", "QPushButton", "PageHistory", {434, 320, 131, 41}, 15},
    };
    checkForm(page(), rows);
    // The list runs to 365 + 636 = 1001 across and 40 + 511 = 551 down, one pixel past the page on
    // both sides.
    EXPECT_EQ(page().size(), QSize(1000, 550));
    // The header labels sit in layouts, so these maximum widths are what holds the columns. The
    // type column's 130 must equal that of ZONE_type in the entry, checked further down, or header
    // and rows drift apart.
    EXPECT_EQ(form().ZONE_title_type->maximumWidth(), 130);
    EXPECT_EQ(form().ZONE_title_date->maximumWidth(), 100);
    EXPECT_EQ(form().ZONE_title_selected->maximumWidth(), 24);
    EXPECT_EQ(form().LOGO_type->text(), "&#xe00f;");
    // Rich text format makes the label draw the entity as one glyph, while text() still returns
    // the source as it was set.
    EXPECT_EQ(form().LOGO_type->textFormat(), Qt::RichText);
    // A push button does not render rich text, so its icon has to be the character itself and not
    // an entity as in the labels.
    EXPECT_EQ(form().BUTTON_swap_back->text(), QString(QChar(0xE053)));
    EXPECT_FALSE(form().BOX_selected->isTristate());
    // Entries are 615 wide in a list of 636, which leaves 21 pixels for the frame and a vertical
    // scroll bar.
    EXPECT_EQ(form().LIST_list_history->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The page raises the delete button over the header and the cover over all.
    EXPECT_EQ(stacking(page()).takeLast(), "ZONE_loading");
}

// A plain QWidget stands in for the page, so order and hidden flags are those setupUi leaves,
// before the page class changes them.
TEST(HistoryPageFormAlone, StacksAndHidesAsBuilt) {
    QWidget page;
    // The braces set every pointer to null, so a widget that setupUi does not create is a null
    // pointer here and not an arbitrary address.
    Ui::PageHistory form{};
    form.setupUi(&page);
    // The names run from the lowest sibling to the topmost. Two things differ once the page is
    // built: TXT_suppr, here a child of the page, then has BUTTON_suppr as its parent, and
    // ZONE_loading ends on top instead of BUTTON_skip.
    EXPECT_EQ(stacking(page),
              (QStringList{"LIST_list_history", "MAP_google", "BUTTON_swap_back", "ZONE_sure",
                           "BUTTON_suppr", "TXT_suppr", "ZONE_title_history", "TXT_copyright",
                           "ZONE_loading", "BUTTON_skip"}));
    // The casts give the braced list one element type, since the form declares these members with
    // different widget classes.
    for (const QWidget* hidden :
         {static_cast<QWidget*>(form.ZONE_sure), static_cast<QWidget*>(form.BUTTON_suppr),
          static_cast<QWidget*>(form.TXT_suppr), static_cast<QWidget*>(form.BUTTON_skip)}) {
        // isHidden() reads the widget's own flag. isVisible() would be false for each of them
        // anyway, because the parent is never shown.
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    }
    EXPECT_FALSE(form.ZONE_loading->isHidden());
    // The form's placeholder stays until the page sets the real text, which the page test expects
    // to be "skip_button".
    EXPECT_EQ(form.BUTTON_skip->text(), "PushButton");
}

TEST_F(HistoryForms, EntryWidgetsFollowTheTable) {
    openHistory();
    // The entry gets the page as its parent but no list item, hence PageHistory as parent in the
    // first row. The unique pointer deletes it at the end of the test body, while the fixture's
    // window and page still exist.
    const auto cell = entry(zelto_gui_test::historyResult(1, 7, 0));
    const std::vector<FormRow> rows = {
        {"CellHistory", "CellHistory", "PageHistory", {0, 0, 615, 238}},
        {"ZONE_history", "QWidget", "CellHistory", {0, 0, 616, 47}},
        {"LOGO_typeCellHistory", "QLabel", "ZONE_type", {}, 18},
        {"TXT_type", "QLabel", "ZONE_type", {}, 13},
        {"TXT_res", "QLabel", "ZONE_down", {}, 13},
        {"BOX_selected", "QCheckBox", "ZONE_selected", {}},
        {"ZONE_details", "QWidget", "CellHistory", {0, 40, 615, 198}},
        {"ZONE_full", "QWidget", "ZONE_details", {2, 108, 611, 62}},
        {"BACK_full_down", "SVG", "ZONE_resDown", {0, 0, 100, 62}},
        {"LOGO_full_down", "QLabel", "ZONE_resDown", {4, 2, 18, 18}, 13},
        {"TXT_title_full_up", "QLabel", "ZONE_resUp", {27, 2, 81, 17}, 9},
        {"TXT_value_full_lat_gig", "QLabel", "ZONE_resLat", {50, 44, 40, 17}, 9},
        {"BACK_full_browse", "SVG", "ZONE_resBrowse", {0, 3, 100, 59}},
        {"LOGO_full_stream", "QLabel", "ZONE_resStream", {38, 4, 24, 24}, 17},
        {"TXT_title_full_stream", "QLabel", "ZONE_resStream", {10, 19, 81, 17}, 11},
        {"TXT_value_full_browse", "QLabel", "ZONE_resBrowse", {10, 32, 81, 17}, 13},
        {"TXT_explain_full_browse", "QLabel", "ZONE_resBrowse", {0, 41, 101, 20}, 8},
        {"ZONE_browseDetails", "QFrame", "ZONE_details", {10, 84, 481, 108}},
        {"TXT_browse_url_5", "QLabel", "ZONE_browseDetails_5", {}, 10},
        {"ZONE_streamDetails", "QFrame", "ZONE_details", {10, 103, 481, 72}},
        {"TXT_stream_buff_3", "QLabel", "ZONE_streamDetails_3", {}, 10},
        {"ZONE_network", "QWidget", "ZONE_details", {10, 20, 311, 61}},
        {"TXT_server", "QLabel", "ZONE_server", {}, 10},
        {"ZONE_geo", "QWidget", "ZONE_details", {330, 20, 271, 61}},
        {"TXT_coos", "QLabel", "ZONE_coos", {}, 10},
        {"BUTTON_history_open", "QPushButton", "CellHistory", {1, -1, 585, 41}},
        {"LINE_cellHistory", "QFrame", "CellHistory", {0, 0, 615, 1}},
    };
    // The details run from 40 to 40 + 198 = 238, the entry's full height. The summary row is 47
    // high and so shares seven pixels with them.
    checkForm(*cell, rows);
    // The table has no column for maximum sizes: this picture stands at 100 by 62 but may grow to
    // 119 by 76.
    EXPECT_EQ(cell->form().BACK_full_down->maximumSize(), QSize(119, 76));
    EXPECT_EQ(cell->form().BACK_full_stream->maximumSize(), QSize(119, 71));
    EXPECT_EQ(cell->form().ZONE_type->maximumWidth(), 130);
    EXPECT_EQ(cell->form().LOGO_typeCellHistory->maximumWidth(), 40);
    // The summary row is one wider than the entry and overlaps the details.
    EXPECT_EQ(cell->form().horizontalLayout->contentsMargins(), QMargins(5, 5, 8, 10));
    EXPECT_EQ(cell->form().horizontalLayout_2->spacing(), 21);
    // Stretch factors are relative: the first item gets four shares of the spare width, measured
    // against the factors of its neighbours.
    EXPECT_EQ(cell->form().horizontalLayout_13->stretch(0), 4);
    EXPECT_EQ(cell->form().horizontalLayout_23->stretch(1), 2);
}

TEST(HistoryEntryFormAlone, StacksNamesAndNumbersItsRows) {
    for (const auto& [name, expected] :
         {std::pair{"", "CellHistory"}, std::pair{"ownName", "ownName"}}) {
        // A new widget and form for each name, as setupUi adds its children to whatever it is
        // given and a second run would double them.
        QWidget cell;
        cell.setObjectName(name);
        Ui::CellHistory form{};
        form.setupUi(&cell);
        // setupUi names the widget only when it has no name yet, so a name set beforehand
        // survives.
        EXPECT_EQ(cell.objectName(), expected);
        EXPECT_EQ(cell.size(), QSize(615, 238));
        // BUTTON_history_open is lowest, below the summary row it shares its area with. It ends at
        // 1 + 585 = 586, short of the entry's 615.
        EXPECT_EQ(stacking(cell), (QStringList{"BUTTON_history_open", "ZONE_history",
                                               "LINE_cellHistory", "ZONE_details"}));
        // The order counts because three of these blocks overlap inside the details: ZONE_full
        // covers 108 to 170, ZONE_browseDetails 84 to 192 and ZONE_streamDetails 103 to 175.
        EXPECT_EQ(stacking(*form.ZONE_details),
                  (QStringList{"ZONE_network", "ZONE_full", "ZONE_browseDetails",
                               "ZONE_streamDetails", "ZONE_geo"}));
        // Each block's picture lies under its texts.
        EXPECT_EQ(stacking(*form.ZONE_resLat).first(), "BACK_full_lat");
        EXPECT_EQ(stacking(*form.ZONE_resBrowse).first(), "BACK_full_browse");
        // The topmost text differs by block, the title for browsing and the explanation for
        // streaming, so one block's order can't be copied to the other.
        EXPECT_EQ(stacking(*form.ZONE_resBrowse).last(), "TXT_title_full_browse");
        EXPECT_EQ(stacking(*form.ZONE_resStream).last(), "TXT_explain_full_stream");
        EXPECT_EQ(form.LOGO_typeCellHistory->text(), ".");
        EXPECT_EQ(form.LOGO_full_up->text(), "&#xe017;");
        EXPECT_EQ(form.LOGO_full_browse->text(), "&#xe002;");
        EXPECT_EQ(form.TXT_coos->text(), "...");
        EXPECT_FALSE(form.BOX_selected->isTristate());
        EXPECT_TRUE(form.BUTTON_history_open->isFlat());
        // Rows are numbered from 1; there is no sixth page or fourth stream.
        EXPECT_NE(form.ZONE_browseDetails->findChild<QLabel*>("TXT_browse_perf_5"), nullptr);
        // findChild searches the whole subtree, so null means that the name occurs nowhere below
        // the block, not merely that it is no direct child.
        EXPECT_EQ(form.ZONE_browseDetails->findChild<QLabel*>("TXT_browse_url_6"), nullptr);
        EXPECT_EQ(form.ZONE_browseDetails->findChild<QLabel*>("TXT_browse_url_0"), nullptr);
        EXPECT_EQ(form.ZONE_streamDetails->findChild<QLabel*>("TXT_stream_quality_4"), nullptr);
        EXPECT_EQ(form.TXT_stream_buff_1->font().weight(), QFont::Normal);
        EXPECT_TRUE(form.TXT_title_streamDetails_buff->font().bold());
    }
}

TEST(HistoryEntryFormAlone, TablePlaceholdersAreTranslatedInTheEntrysContext) {
    // The replacement text must be in place before setupUi runs, because the form looks up its
    // translations while it builds the labels.
    zelto_gui_test::KeyTexts texts({{"...", "~"}});
    QWidget cell;
    Ui::CellHistory form{};
    form.setupUi(&cell);
    int translated = 0;
    for (const QLabel* label : cell.findChildren<QLabel*>()) {
        if (label->text() == "~") {
            ++translated;
            // Two steps up from a cell: the label's parent is its numbered row, as with
            // TXT_browse_url_5 in ZONE_browseDetails_5, and the row's parent is the block.
            EXPECT_TRUE(label->parentWidget()->parentWidget() == form.ZONE_browseDetails ||
                        label->parentWidget()->parentWidget() == form.ZONE_streamDetails)
                << label->objectName().toStdString();
        }
    }
    // The parent check sees only labels that were translated. The count catches one that was not,
    // which would leave 33.
    EXPECT_EQ(translated, 34);
    // This label has the same three dots but sets them without translation, so the replacement
    // must not reach it.
    EXPECT_EQ(form.TXT_res->text(), "...");
}

}  // namespace
