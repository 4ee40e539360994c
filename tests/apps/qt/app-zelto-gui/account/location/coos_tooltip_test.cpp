// The location source tooltip: the text for each source, the card and its
// zone sized to that text, the hover styles and the button that opens the
// location page.
#include "account/location/coos_tooltip.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include "account/location/page_coos_choice.h"
#include "apps/qt/app-zelto-gui/account/location/location_page_fixture.h"
#include "shell/hover_sensitive_button.h"
#include "shell/style/style_sheets.h"

namespace {

using zelto_gui_test::KeyTexts;
using zelto_gui_test::LocationPageFixture;

// Puts the tooltip through two setups. The first test builds its own cards over a bare zone
// widget, so each expected rectangle follows from the measured text height. The other two use the
// window's own tooltip, reached through the accessors here, and drive it by handing object names
// to mouseEnter and mouseClick. The tooltip remembers the last name entered, and the hover cursor
// belongs to the whole application, so the order of the calls matters.
class LocationTooltip : public LocationPageFixture {
protected:
    static CoosTooltip& tooltip() { return *objects().coosTooltip; }
    static const Ui_CoosTooltip& form() { return tooltip().form(); }
};

TEST_F(LocationTooltip, ShowsTheSourcesTextAndSizesTheCardToIt) {
    const QString longText = QString("Placed from the address of your connection. ").repeated(12);
    KeyTexts texts({{"CoosTooltipContentGPS", "From positioning."},
                    {"CoosTooltipContentGeoip", longText},
                    {"CoosTooltipContentUser", "Placed by you."}});

    struct Case {
        QString source;
        QString content;
    };
    // Before any source, and for any other text, the positioning text.
    const Case cases[] = {{"", "From positioning."},
                          {"Human", "Placed by you."},
                          {"Satellite", "From positioning."},
                          {"GeoIp", longText}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source.toStdString());
        // Declared before the card, so the card is destroyed first.
        QWidget zone;
        zone.setGeometry(245, 375, 450, 247);
        CoosTooltip card(&zone, window.get());
        // The empty source makes no call at all, which leaves the card as its constructor built
        // it.
        if (!c.source.isEmpty()) {
            card.setSource(c.source);
        }
        const Ui_CoosTooltip& parts = card.form();
        QLabel* content = parts.TXT_coostooltip_content;
        // The text height depends on the font, so it is read back and the other sizes are derived
        // from it. With h = 40 the card is 450 x 215 and the button sits at y = 140.
        const int h = content->height();
        // Measured on the full text, even for the long one, whose label shows a shortened copy.
        EXPECT_EQ(h, QFontMetrics(content->font())
                         .boundingRect(QRect(0, 0, content->width(), h + 1000),
                                       Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, c.content)
                         .height());
        EXPECT_EQ(card.geometry(), QRect(0, 0, 450, h + 175));
        EXPECT_EQ(parts.BUTTON_coostooltip_change_outer->geometry(), QRect(25, 25, 400, h + 140));
        EXPECT_EQ(parts.BUTTON_coostooltip_change->pos(), QPoint(40, h + 100));
        // The card's bottom edge is the bottom bar's top.
        EXPECT_EQ(zone.y() + card.height(), window->form().rootMenuBottom->y());
        // The long text must end in an ellipsis; where it is cut is left open.
        if (c.content == longText) {
            EXPECT_TRUE(content->text().endsWith(QChar(0x2026)));
        } else {
            EXPECT_EQ(content->text(), c.content);
        }
    }
}

TEST_F(LocationTooltip, HoverRestylesTheChangeButtonOncePerEntry) {
    CoosTooltip& card = tooltip();
    card.mouseEnter("BUTTON_coostooltip_change");
    EXPECT_EQ(form().BUTTON_coostooltip_change->styleSheet(), shell::styleDarkBlock);
    // An assertion that stops the test, since the next line dereferences the cursor.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::PointingHandCursor);

    // The same name again changes nothing, even after a restyle from elsewhere.
    form().BUTTON_coostooltip_change->setStyleSheet("x");
    card.mouseEnter("BUTTON_coostooltip_change");
    EXPECT_EQ(form().BUTTON_coostooltip_change->styleSheet(), "x");

    // Entering another name resets the style and the cursor, and it lets the next entry of the
    // button restyle it again.
    card.mouseEnter("BUTTON_coostooltip_change_outer");
    EXPECT_EQ(form().BUTTON_coostooltip_change->styleSheet(), shell::styleLimeBlock);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    card.mouseEnter("BUTTON_coostooltip_change");
    EXPECT_EQ(form().BUTTON_coostooltip_change->styleSheet(), shell::styleDarkBlock);
    // The last entry left its cursor on the application's stack; without this pop it would still
    // be set when another test expects none.
    QApplication::restoreOverrideCursor();
}

TEST_F(LocationTooltip, TheChangeButtonOpensTheLocationPage) {
    store("autoGeo", "true");
    tooltip().mouseEnter("BUTTON_coostooltip_change");
    // A click under any name but the button's own must open nothing.
    tooltip().mouseClick("BUTTON_coostooltip_outer");
    EXPECT_FALSE(objects().coosChoiceOpen);

    tooltip().mouseClick("BUTTON_coostooltip_change");
    EXPECT_TRUE(objects().coosChoiceOpen);
    EXPECT_NE(objects().coosChoicePage, nullptr);
    // The click also undoes the hover set above, both cursor and style.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(form().BUTTON_coostooltip_change->styleSheet(), shell::styleLimeBlock);
}

}  // namespace
