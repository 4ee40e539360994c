// The root menu and its cells: the forms, the enlarged account card, the
// pages chosen by cell and by name, the user card, language changes and the
// hover colours.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLayout>
#include <QPushButton>

#include "account/page_account.h"
#include "account/page_contact.h"
#include "account/page_info.h"
#include "account/page_parameters.h"
#include "account/page_user.h"
#include "bars_fixture.h"
#include "shell/cell_root_menu.h"
#include "shell/cell_root_menu_short.h"
#include "shell/root_menus.h"
#include "shell/style/style_sheets.h"

namespace {

using zelto_gui_test::BarsFixture;
using zelto_gui_test::KeyTexts;

// Covers the root menu from its layout to its behaviour. A cell is addressed by an index from 0 to
// 8: 0 to 5 are the large cells and 6 to 8 the small ones in the bottom row, so 7 is CELL_menu_B1.
// The form tests build a menu alone and measure it. The RootMenu tests use the menu of a whole
// window, where a click or a name sets the current index and the page and title follow from it;
// the menu also keeps the hovered cell between calls.
QWidget* cellNamed(const QWidget& menu, int index) {
    const QString name =
        index < 6 ? QString("CELL_menu_%1").arg(index) : QString("CELL_menu_B%1").arg(index - 6);
    return menu.findChild<QWidget*>(name);
}

// The text comes back with its markup, as it was set. The label's name depends on the kind of
// cell, so it has to match the index.
QString cellText(const QWidget& menu, int index, const char* label) {
    return cellNamed(menu, index)->findChild<QLabel*>(label)->text();
}

TEST(RootMenuForm, WidgetsSitWhereTheFormPutsThemAndStackInItsOrder) {
    RootMenus menu(nullptr, nullptr, nullptr);
    // Layouts place their widgets when the window is shown. This attribute lets show() do that
    // work without a window appearing on the screen.
    menu.setAttribute(Qt::WA_DontShowOnScreen);
    menu.show();
    // The rows with {} name no geometry, since the layout decides it; those cells are measured one
    // by one further down.
    zelto_gui_test::checkForm(
        menu, {
                  {"RootMenus", "RootMenus", "", {0, 0, 270, 580}},
                  {"ZONE_menu_all", "QWidget", "RootMenus", {0, 0, 270, 580}},
                  {"ZONE_cellsRootMenu", "QWidget", "ZONE_menu_all", {0, 0, 270, 301}},
                  {"ZONE_bckgrd_top", "QWidget", "ZONE_menu_all", {0, 0, 270, 300}},
                  {"ZONE_bckgrd_bottom", "QWidget", "ZONE_menu_all", {0, 300, 270, 280}},
                  {"CELL_menu_0", "CellRootMenu", "ZONE_cellsRootMenu", {}},
                  {"CELL_menu_5", "CellRootMenu", "ZONE_cellsRootMenu", {}},
                  {"ZONE_cellsRootMenuBottom", "QWidget", "ZONE_cellsRootMenu", {}},
                  {"CELL_menu_B0", "CellRootMenuShort", "ZONE_cellsRootMenuBottom", {}},
                  {"CELL_menu_B2", "CellRootMenuShort", "ZONE_cellsRootMenuBottom", {}},
              });
    // The cells have to come last: the two backgrounds together fill the whole menu and would
    // cover them.
    EXPECT_EQ(zelto_gui_test::stacking(*menu.findChild<QWidget*>("ZONE_menu_all")),
              (QStringList{"ZONE_bckgrd_top", "ZONE_bckgrd_bottom", "ZONE_cellsRootMenu"}));

    // The column: the account card, five cells, the row of small cells;
    // 1 px apart, the card taking 3 shares of the height and the others 2.
    const QLayout* column = menu.findChild<QWidget*>("ZONE_cellsRootMenu")->layout();
    // itemAt() returns null past the last item, so the count has to be right before the loop
    // dereferences seven of them.
    ASSERT_EQ(column->count(), 7);
    int y = 0;
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const QWidget* item = column->itemAt(i)->widget();
        EXPECT_EQ(item, i < 6 ? cellNamed(menu, i)
                              : menu.findChild<QWidget*>("ZONE_cellsRootMenuBottom"));
        EXPECT_EQ(item->x(), 0);
        EXPECT_EQ(item->width(), 270);
        EXPECT_EQ(item->y(), y);
        // Six gaps of 1 px leave 295 of the 301 px. Shared out as 3 + 6 × 2 = 15 parts, that is 59
        // px for the card and 39.3 for each of the others, so a pixel of rounding is allowed.
        EXPECT_NEAR(item->height(), i == 0 ? 59 : 39, 1);
        y += item->height() + 1;
    }
    // The loop adds a gap after the last item too, which is taken off again here.
    EXPECT_EQ(y - 1, 301);
    int x = 0;
    for (int j = 6; j < 9; ++j) {
        const QWidget* cell = cellNamed(menu, j);
        EXPECT_EQ(cell->x(), x) << j;
        // Two gaps leave 268 of the 270 px for three cells, 89.3 each.
        EXPECT_NEAR(cell->width(), 89, 1) << j;
        x += cell->width() + 1;
    }
    EXPECT_EQ(x - 1, 270);
}

// This menu is never shown, so the cells still have the sizes of their own form, 391 px wide, and
// not the 270 px that the column gives them.
TEST(RootMenuForm, TheCellsFormsPlaceGlyphAndTextOverTheirButton) {
    const RootMenus menu(nullptr, nullptr, nullptr);
    const QWidget& large = *cellNamed(menu, 3);
    zelto_gui_test::checkForm(
        large, {
                   {"BUTTON_cellRootMenu", "QPushButton", "CELL_menu_3", {0, 0, 391, 61}},
                   {"ZONE_cellRootMenu", "QWidget", "CELL_menu_3", {0, 0, 391, 55}},
                   {"LOGO_cellRootMenu", "QLabel", "ZONE_cellRootMenu", {0, 1, 50, 41}, 25},
                   {"TXT_cellRootMenu", "QLabel", "ZONE_cellRootMenu", {50, 0, 341, 43}, 10},
               });
    EXPECT_EQ(zelto_gui_test::stacking(large),
              (QStringList{"BUTTON_cellRootMenu", "ZONE_cellRootMenu"}));
    // The zone lies over the button, so it has to let mouse events through or the button would
    // never be clicked.
    EXPECT_TRUE(large.findChild<QWidget*>("ZONE_cellRootMenu")
                    ->testAttribute(Qt::WA_TransparentForMouseEvents));

    const QWidget& small = *cellNamed(menu, 7);
    zelto_gui_test::checkForm(
        small, {
                   {"BUTTON_cellRootMenuShort", "QPushButton", "CELL_menu_B1", {0, 0, 100, 47}},
                   {"LOGO_cellRootMenuShort", "QLabel", "CELL_menu_B1", {0, 0, 91, 41}, 28},
               });
    EXPECT_EQ(zelto_gui_test::stacking(small),
              (QStringList{"BUTTON_cellRootMenuShort", "LOGO_cellRootMenuShort"}));
    // Here the glyph lies directly on the button and has to be transparent to the mouse for the
    // same reason.
    EXPECT_TRUE(small.findChild<QWidget*>("LOGO_cellRootMenuShort")
                    ->testAttribute(Qt::WA_TransparentForMouseEvents));

    // Every cell shows its glyph; the large ones their title.
    const char* const glyphs[] = {"&#xe027;", "&#xe010;", "&#xe015;", "&#xe002;", "&#xe016;",
                                  "&#xe00b;", "&#xe013;", "&#xe00c;", "&#xe048;"};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(cellText(menu, i, i < 6 ? "LOGO_cellRootMenu" : "LOGO_cellRootMenuShort"),
                  glyphs[i])
            << i;
    }
    // No text is given for the key in this test, so the key itself stands as the title.
    EXPECT_EQ(cellText(menu, 4, "TXT_cellRootMenu"), "<font size='5'>StreamingTest</font>");
}

// The button's height is the form's 61 px times the scale, cut to whole pixels: 1.5 gives 91.5 and
// so 91. The glyph's font grows alike, 28 × 1.5 = 42. The boxes of glyph and text stay 50 px high
// and the widths never grow; instead the glyph moves right, and the text by twice as much: 2 and
// 54 at 1.5, 5 and 60 at 2.0.
TEST(RootMenuCells, AnEnlargedCellKeepsItsLabelsWithinTheirLimits) {
    struct Case {
        double scale;
        QRect button, glyph, text;
        int glyphPixels;
    };
    const Case cases[] = {
        {1.25, {0, 0, 391, 76}, {1, 3, 50, 50}, {52, 3, 341, 50}, 35},
        {1.5, {0, 0, 391, 91}, {2, 7, 50, 50}, {54, 7, 341, 50}, 42},
        {2.0, {0, 0, 391, 122}, {5, 15, 50, 50}, {60, 15, 341, 50}, 56},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        const shell::CellParts parts = shell::enlargedCellParts(c.scale);
        EXPECT_EQ(parts.button, c.button);
        EXPECT_EQ(parts.glyph, c.glyph);
        EXPECT_EQ(parts.text, c.text);
        EXPECT_EQ(parts.glyphPixelSize, c.glyphPixels);
    }
}

// The account card has the parts of scale 1.5. A refresh has to start from the form's sizes and
// not from the present ones, otherwise the 91 px button would be 136 px high after a single
// refresh.
TEST(RootMenuCells, TheAccountCardStaysInPlaceHoweverOftenItIsRefreshed) {
    RootMenus menu(nullptr, nullptr, nullptr);
    const QWidget& card = *cellNamed(menu, 0);
    // The first round runs before any refresh, so the card has to be enlarged as soon as it is
    // built.
    for (int refresh = 0; refresh < 3; ++refresh) {
        SCOPED_TRACE(refresh);
        const auto* glyph = card.findChild<QLabel*>("LOGO_cellRootMenu");
        EXPECT_EQ(glyph->geometry(), QRect(2, 7, 50, 50));
        EXPECT_EQ(glyph->font().pixelSize(), 42);
        EXPECT_EQ(card.findChild<QWidget*>("TXT_cellRootMenu")->geometry(), QRect(54, 7, 341, 50));
        EXPECT_EQ(card.findChild<QWidget*>("BUTTON_cellRootMenu")->geometry(),
                  QRect(0, 0, 391, 91));
        menu.refreshAccountCell();
    }
    EXPECT_EQ(card.findChild<QWidget*>("BUTTON_cellRootMenu")->styleSheet(),
              shell::styleButtonLight);
    EXPECT_EQ(card.findChild<QWidget*>("TXT_cellRootMenu")->styleSheet(), shell::styleTextBlack);
}

class RootMenu : public BarsFixture {
protected:
    QString title() const { return topBar().findChild<QLabel*>("TXT_menuTop_title")->text(); }
    // click() on the button goes the way of a real click without needing a pointer or a visible
    // window.
    void click(int index) const {
        const char* button = index < 6 ? "BUTTON_cellRootMenu" : "BUTTON_cellRootMenuShort";
        cellNamed(rootMenu(), index)->findChild<QPushButton*>(button)->click();
    }
    // This widget covers the change of page; a choice in the menu has to hide it once the page is
    // there.
    QWidget* transition() const { return window->form().prevPage; }
};

// A name and a click have to end in the same state, so index, page and title are compared for
// both. The rows do not follow the cells' order, hence the index in each of them.
TEST_F(RootMenu, CellsAndNamesOpenTheirPageWithItsTitle) {
    struct Case {
        const char* name;
        int index;
        app::PageCode page;
        const char* title;
    };
    using enum app::PageCode;
    const Case cases[] = {
        {"speed", 2, Speed, "SpeedTest"},          {"history", 5, History, "History"},
        {"parameters", 6, Settings, "Parameters"}, {"infos", 7, About, "About"},
        {"contact", 8, Contact, "Contact"},        {"stream", 4, Streaming, "StreamingTest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // It is shown again in every round, so that finding it hidden afterwards is the work of
        // this selection and not of an earlier one.
        transition()->show();
        rootMenu().selectByName(c.name);
        EXPECT_EQ(rootMenu().currentIndex(), c.index);
        EXPECT_EQ(window->currentPageCode(), c.page);
        EXPECT_EQ(title(), c.title);
        EXPECT_TRUE(transition()->isHidden());
    }
    click(3);
    EXPECT_EQ(window->currentPageCode(), app::PageCode::Browse);
    EXPECT_EQ(title(), "BrowseTest");

    // A name without a cell does nothing at all.
    transition()->show();
    // The index, the page and even the transition stay as they were. This differs from
    // rootMenuSelected() without a choice, which does hide the transition.
    rootMenu().selectByName("results");
    EXPECT_EQ(rootMenu().currentIndex(), 3);
    EXPECT_EQ(window->currentPageCode(), app::PageCode::Browse);
    EXPECT_FALSE(transition()->isHidden());
}

// An index of -1 means that nothing was chosen yet. The title "before" is there to show that it is
// not overwritten.
TEST_F(RootMenu, NoChoiceYetOnlyHidesTheTransition) {
    transition()->show();
    topBar().setTitle("before");
    rootMenu().rootMenuSelected();
    EXPECT_TRUE(transition()->isHidden());
    EXPECT_EQ(rootMenu().currentIndex(), -1);
    EXPECT_EQ(window->currentPageCode(), app::PageCode::None);
    EXPECT_EQ(title(), "before");
}

// The same card leads to different places: with a user its click gives index 9, beyond the nine
// cells, and opens the user page; without one it gives its own index 0.
TEST_F(RootMenu, TheSignedInCardOpensTheUserPageAndSigningOutBringsTheGuestBack) {
    const KeyTexts texts({{"CardTests_%1", "%1 tests"},
                          {"LoginTestsHere_%1", "%1 on this computer"},
                          {"CreateMineTitle", "Create yours"},
                          {"Free", "free"}});
    // The name contains markup on purpose. userName() has to return it untouched, while the card,
    // whose text is itself markup, has to show it escaped.
    rootMenu().setUser("<b>Camille</b>", 128, 12);
    EXPECT_EQ(rootMenu().userName(), "<b>Camille</b>");
    EXPECT_EQ(cellText(rootMenu(), 0, "LOGO_cellRootMenu"), "&#xe018;");
    EXPECT_EQ(cellText(rootMenu(), 0, "TXT_cellRootMenu"),
              "<p margin='0'><font size='4' color='#94c11c'>&lt;b&gt;Camille&lt;/b&gt;</font><br/>"
              "<font size='4'><b>128 tests</b></font><br/>"
              "<font size='3'>12 on this computer</font></p>");

    click(0);
    EXPECT_EQ(rootMenu().currentIndex(), 9);
    EXPECT_EQ(window->currentPageCode(), app::PageCode::Account);
    EXPECT_TRUE(objects().userPage);
    EXPECT_EQ(title(), "Account");

    // An empty name is what signs the user out. "Free" is given as "free" and appears in capitals,
    // so the card does the raising itself.
    rootMenu().setUser(QString(), 0, 0);
    EXPECT_EQ(cellText(rootMenu(), 0, "LOGO_cellRootMenu"), "&#xe027;");
    EXPECT_EQ(cellText(rootMenu(), 0, "TXT_cellRootMenu"),
              "<p margin='0'><font size='4'><b>Account</b></font><br/>"
              "<font size='3'>Create yours</font>&nbsp;<font size='3' color='#94c11c'>FREE</font>"
              "<br/><font size='3'><u>WhyTitle</u></font></p>");
    click(0);
    EXPECT_EQ(rootMenu().currentIndex(), 0);
}

// The two counts choose their form independently, and only exactly 1 takes the singular: 0 is
// plural, and so is 11, although it ends in 1.
TEST_F(RootMenu, TheSignedInCardSaysOneTestButManyTests) {
    const KeyTexts texts({{"CardTest_%1", "%1 test"},
                          {"CardTests_%1", "%1 tests"},
                          {"LoginTestHere_%1", "%1 here"},
                          {"LoginTestsHere_%1", "%1 here in all"}});
    const struct {
        int tests;
        int here;
        const char* card;
    } cases[] = {
        {1, 1, "<b>1 test</b></font><br/><font size='3'>1 here</font>"},
        {0, 0, "<b>0 tests</b></font><br/><font size='3'>0 here in all</font>"},
        {2, 1, "<b>2 tests</b></font><br/><font size='3'>1 here</font>"},
        {1, 11, "<b>1 test</b></font><br/><font size='3'>11 here in all</font>"},
    };
    for (const auto& c : cases) {
        rootMenu().setUser("Camille", c.tests, c.here);
        EXPECT_TRUE(cellText(rootMenu(), 0, "TXT_cellRootMenu").contains(c.card))
            << cellText(rootMenu(), 0, "TXT_cellRootMenu").toStdString();
    }
}

// The page is chosen before the new texts are there, so the title can only become "Vitesse" if the
// signal opens the page again.
TEST_F(RootMenu, ALanguageChangeRetitlesTheCellsAndReopensTheChosenPage) {
    rootMenu().selectByName("speed");
    const KeyTexts texts({{"SpeedTest", "Vitesse"}, {"History", "Historique"}});
    Q_EMIT window->updateLanguage();
    EXPECT_EQ(cellText(rootMenu(), 2, "TXT_cellRootMenu"), "<font size='5'>Vitesse</font>");
    EXPECT_EQ(cellText(rootMenu(), 5, "TXT_cellRootMenu"), "<font size='5'>Historique</font>");
    EXPECT_EQ(title(), "Vitesse");
    EXPECT_EQ(window->currentPageCode(), app::PageCode::Speed);
}

// Entering a cell restyles the others to their resting look: orange, blue and lime for the small
// ones, dark for the large ones. A hovered small cell turns dark, a large one dark grey.
TEST_F(RootMenu, TheHoveredCellDarkensUntilThePointerMovesOn) {
    // The resting styles are set first, so that every later difference comes from a hover.
    rootMenu().resetStyles();
    const auto styleOf = [this](int index) { return cellNamed(rootMenu(), index)->styleSheet(); };
    // The menu is told both the name and the widget, as happens on a real entry.
    const auto enter = [this](int index) {
        QWidget* cell = cellNamed(rootMenu(), index);
        rootMenu().hoverChanged(cell->objectName(), cell);
    };

    enter(7);
    EXPECT_EQ(styleOf(7), shell::styleDarkBlock);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    enter(2);
    EXPECT_EQ(styleOf(7), shell::styleOrangeBlock);
    EXPECT_EQ(styleOf(2), shell::styleDarkGreyBlock);
    EXPECT_EQ(styleOf(6), shell::styleBlueBlock);
    EXPECT_EQ(styleOf(8), shell::styleLimeBlock);

    // The same cell again restyles nothing; names outside the menu are
    // ignored; the account card keeps its own look.
    cellNamed(rootMenu(), 1)->setStyleSheet("marked");
    enter(2);
    rootMenu().hoverChanged("ZONE_menu_out", nullptr);
    // The name outside the menu must not have replaced cell 2 as the last one entered, or this
    // entry would count as new and wipe the mark.
    enter(2);
    EXPECT_EQ(styleOf(1), "marked");
    enter(0);
    EXPECT_EQ(styleOf(1), shell::styleDarkBlock);
    // The account card is not darkened, yet entering it still sends the other cells back to their
    // resting look, as cell 1 has just shown.
    EXPECT_EQ(styleOf(0), "");

    // The dark zone below the cells gives the pointer back.
    rootMenu().hoverChanged("ZONE_bckgrd_bottom", nullptr);
    // Several cells were entered but one departure is enough: no pointing hand may be left on the
    // stack of override cursors.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
