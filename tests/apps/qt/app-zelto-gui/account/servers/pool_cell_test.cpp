// One row of the server choice: the pictures found from the engine's texts,
// the IPv6 sign, the automatic choice, and what a click hands to the speed
// page and the controller in each test mode.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPixmap>
#include <QTest>

#include "account/pool_cell_view.h"
#include "pages/page_speed_test_form.h"
#include "servers_fixture.h"
#include "shell/hover_sensitive_button.h"

namespace {

using zelto_gui_test::infoPool;
using zelto_gui_test::KeyTexts;
using zelto_gui_test::PoolSpec;
using zelto_gui_test::ServersFixture;

// The picture at `path`, or none for an empty path.
QImage picture(const char* path) {
    // The null image returned for an empty path equals what shown() gives for a label without a
    // picture. A path that cannot be loaded gives a null image too, so a test must also check that
    // its pictures exist.
    return *path == '\0' ? QImage() : QPixmap(QString::fromLatin1(path)).toImage();
}

QImage shown(const QLabel* label) {
    return label->pixmap().toImage();
}

// Adds nothing to the base; it gives these tests their own suite name.
class PoolCell : public ServersFixture {};

TEST_F(PoolCell, PicturesAreFoundByTheKindAndTheCountryInAnyCase) {
    struct Case {
        const char* kind;
        const char* country;
        // Empty when the kind has no picture, as for "relay"; the flag is still found then.
        const char* kindPicture;
        const char* flag;
    };
    const Case cases[] = {
        {"IPS", "fr", ":/src/server_ips.png", ":/src/flags/flag_fr.png"},
        {"cs", "FR", ":/src/server_cs.png", ":/src/flags/flag_fr.png"},
        {"relay", "de", "", ":/src/flags/flag_de.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.country);
        PoolCellView cell;
        // No context is set here: filling in a pool needs neither the controller nor a row.
        cell.setPool(infoPool({1, "Pool", c.kind, c.country}), 401);
        EXPECT_EQ(shown(cell.form().PICT_chooseServer), picture(c.kindPicture));
        EXPECT_EQ(shown(cell.form().FLAG_chooseServer), picture(c.flag));
        EXPECT_EQ(cell.form().TXT_chooseServer->text(), "Pool");
        EXPECT_EQ(cell.width(), 401);
        EXPECT_EQ(cell.form().horizontal_chooseServer->width(), 401);
    }
    // Both pictures the test compares are really there.
    EXPECT_FALSE(picture(":/src/server_ips.png").isNull());
    EXPECT_FALSE(picture(":/src/flags/flag_fr.png").isNull());
}

TEST_F(PoolCell, TheIpv6SignFollowsEachPoolAndTheAutomaticChoiceHoldsNoPool) {
    // Without a text for it the key itself is shown, as the click test below expects.
    KeyTexts texts({{"AutomaticServerSelection", "Automatic server"}});
    PoolCellView cell;
    cell.setContext(&controller(), window.get(), -1);
    const QLabel* sign = cell.form().LOGO_IPv6_chooseServer;

    cell.setPool(infoPool({1, "v6", "os", "fr", 0, 0, true}), 401);
    // Asked relative to the cell, because the cell is never shown and isVisible() would be false
    // for both pools.
    EXPECT_TRUE(sign->isVisibleTo(&cell));
    // The same cell is filled again, so the sign has to be switched off as well as on.
    cell.setPool(infoPool({2, "v4", "os", "fr", 0, 0, false}), 401);
    EXPECT_FALSE(sign->isVisibleTo(&cell));
    ASSERT_TRUE(cell.pool().has_value());
    EXPECT_EQ(cell.pool()->poolId(), 2U);

    cell.setAutomatic(401);
    // The earlier pool must be gone and not just hidden from view, since the cell would otherwise
    // still report pool 2.
    EXPECT_FALSE(cell.pool().has_value());
    EXPECT_EQ(cell.form().TXT_chooseServer->text(), "Automatic server");
    EXPECT_FALSE(cell.form().FLAG_chooseServer->isVisibleTo(&cell));
    EXPECT_EQ(shown(cell.form().PICT_chooseServer), picture(":/src/server_basic.png"));
}

TEST_F(PoolCell, AClickMakesTheChoiceAndLaunchesOnlyAFullOrSpeedTest) {
    struct Case {
        const char* name;
        const char* mode;
        bool automatic;
        zelto::TestType preparedType;
        std::uint32_t configPool;  // 0: the automatic choice
        // The speed page's server description.
        const char* described;
        const char* place;
        const char* country;
        bool ipV6;
    };
    // The pool's JSON names no rate, hence "0 Mb/s " with its trailing space. The place joins the
    // city and the Aal1 name, and the country "fr" is shown in capitals.
    const Case cases[] = {
        {"automatic, speed", "Speed", true, zelto::TestType::Speed, 0, "AutomaticServerSelection",
         "", "", false},
        {"pool, speed", "Speed", false, zelto::TestType::Speed, 42, "0 Mb/s ", "Lyon, Rhone", "FR",
         true},
        {"pool, browse", "Browse", false, zelto::TestType::Browse, 0, "0 Mb/s ", "Lyon, Rhone",
         "FR", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageServersList& page = openChoice();
        std::string lyon = zelto_gui_test::poolJson({42, "Lyon", "IPS", "fr", 45.76, 4.84, true});
        // poolJson() ends with the closing brace, so inserting before the last character adds the
        // two fields inside the object.
        lyon.insert(lyon.size() - 1, R"(,"locationCity":"Lyon","locationAal1":"Rhone")");
        engine->infoRecord = zelto_gui_test::RecordedEngine::fromJson<zelto::Info>(
            R"({"serversPoolsList":[)" + lyon + "]}");
        // The record has to be in place first: on this event the controller lists the engine's
        // pools, here a single one in row 0.
        controller().receiveFromEngine(zelto::ZeltoEventTestSpeedServersPoolsReady);
        // Sets the mode in which the click is then judged, so it comes before the click.
        ASSERT_TRUE(controller().launchTest(c.mode));
        // Pool 77 is in no list. The automatic choice must clear it and a pool's click must
        // replace it with 42, so a click that does nothing is noticed. The text "before" serves
        // the same end.
        controller().chosenPool = infoPool({77});
        const Ui::PageSpeedTest& speed = objects().speedPage->form();
        speed.TXT_serverDescName->setText("before");

        // The automatic cell is a fixed part of the form, while pool cells are item widgets of the
        // list.
        PoolCellView* cell = c.automatic
                                 ? page.form().CELL_auto
                                 : qobject_cast<PoolCellView*>(list().itemWidget(list().item(0)));
        ASSERT_NE(cell, nullptr);
        QTest::mouseClick(cell->form().BUTTON_cell, Qt::LeftButton);

        EXPECT_EQ(speed.TXT_serverDescName->text(), c.described);
        EXPECT_EQ(speed.TXT_serverDescAdd->text(), c.place);
        EXPECT_EQ(speed.TXT_serverDescCountry->text(), c.country);
        EXPECT_EQ(speed.LOGO_IPv6_Server->isVisibleTo(objects().speedPage), c.ipV6);
        EXPECT_EQ(controller().chosenPool.has_value(), !c.automatic);
        if (controller().chosenPool) {
            EXPECT_EQ(controller().chosenPool->poolId(), 42U);
        }
        ASSERT_TRUE(controller().preparedConfigs.has_value());
        const zelto::TestConfig& prepared = controller().preparedConfigs->front();
        EXPECT_EQ(prepared.type(), c.preparedType);
        // In browse mode this stays 0 although pool 42 is chosen: the click updates the choice and
        // the speed page, but the pool does not reach the config.
        EXPECT_EQ(prepared.speed().poolId(), c.configPool);
        EXPECT_EQ(prepared.speed().poolIdAuto(), c.configPool == 0);
        // Showing the choice closed the list.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The page is closed by deferred deletion, so the pointer turns null once the posted event
        // is handled. The next case then opens a new page.
        EXPECT_EQ(serversList(), nullptr);
    }
}

}  // namespace
