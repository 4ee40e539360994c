// Texts from outside the program (the engine's records and results, the web
// service's replies, the stored history) reach the pages on their real roads
// and show literally: a name that looks like markup, an entity or an
// icon-font character reference is neither rendered nor taken as a shortcut.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "account/hardware_infos.h"
#include "account/page_servers_list.h"
#include "account/page_servers_list_form.h"
#include "account/page_user.h"
#include "account/pool_cell_view.h"
#include "app/web_service/web_service_controller_app.h"
#include "apps/qt/app-zelto-gui/account/servers/servers_fixture.h"
#include "apps/qt/app-zelto-gui/history/history_fixture.h"
#include "apps/support/qt_printers.h"
#include "apps/support/rendered_text.h"
#include "engine/api/event_type.h"
#include "pages/page_browse_test.h"
#include "pages/page_browse_test_form.h"
#include "pages/page_speed_test.h"
#include "pages/page_speed_test_form.h"
#include "results/page_results.h"
#include "results/page_results_form.h"
#include "shell/hover_sensitive_button.h"

namespace {

using nlohmann::json;
using zelto_gui_test::notShownLiterally;
using zelto_gui_test::RecordedEngine;
using zelto_gui_test::renderedText;

// Names as a hostile or careless peer could send them.
const char* const kOutside[] = {
    "<b>x</b>",
    "<img src=x onerror=alert(1)>",
    "&amp;",
    "Pool &#xe008;",
};

QString q(const char* text) {
    return QString::fromUtf8(text);
}

// The comparison's record labels, which name the record's holder by the
// plain text of its name read as HTML.
const QStringList kHolderLabels = {"TXT_loc_record", "TXT_nat_record"};

// What each name of kOutside spells read as HTML: the holder's text.
QString plainTextOf(const QString& outside) {
    if (outside == "<b>x</b>") {
        return "x";
    }
    if (outside == "&amp;") {
        return "&";
    }
    if (outside == "Pool &#xe008;") {
        return QString("Pool ") + QChar(0xe008);
    }
    // "<img …>": an image, which plain text holds as one object character.
    return QString(QChar::ObjectReplacementCharacter);
}

// `outside` reached a widget under `root`, and every widget there that
// holds it shows it literally; but the record labels, where present, show
// its plain text (and never as markup of theirs).
void expectLiteral(const QWidget& root, const QString& outside) {
    const QList<QWidget*> widgets = root.findChildren<QWidget*>();
    EXPECT_TRUE(std::ranges::any_of(
        widgets, [&](const QWidget* widget) { return renderedText(*widget).contains(outside); }))
        << "nowhere under " << root.objectName().toStdString();
    QStringList faults = notShownLiterally(root, outside);
    faults.removeIf([](const QString& fault) {
        return std::ranges::any_of(
            kHolderLabels, [&](const QString& name) { return fault.startsWith(name + " ("); });
    });
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    for (const QString& name : kHolderLabels) {
        if (const auto* label = root.findChild<QLabel*>(name)) {
            EXPECT_TRUE(renderedText(*label).endsWith(" - " + plainTextOf(outside)))
                << renderedText(*label).toStdString();
        }
    }
}

// A pool whose every text field is `name`.
json hostilePool(const std::string& name) {
    return {{"poolId", 42},
            {"name", name},
            {"type", "os"},
            {"hoster", name},
            {"locationCity", name},
            {"locationAal1", name},
            {"locationCountry", "fr"},
            {"globalBandwidth", 1000}};
}

// A finished full test whose names are all `name`: the pool, the providers of
// the network and of the comparison, the page, the address and the share link.
json hostileResult(const std::string& name, std::uint64_t id) {
    const json stat = {{"isp", name},
                       {"ispColor", "#0C66AC"},
                       {"samples", 3},
                       {"scoreAverage", 10},
                       {"downloadAverage", 1e7}};
    const json record = {{"isp", name}, {"value", 12}, {"lastUpdate", 1700000000}};
    return {{"resultId", id},
            {"globalStatus", 1001},
            {"dateStart", 1700000000},
            {"score", 1234},
            {"config", {{"type", 7}}},
            {"networkStart", {{"type", 2003}, {"ipV4", {{"ispName", name}, {"technology", name}}}}},
            {"speed",
             {{"pool", hostilePool(name)},
              {"download", {{"averageExcludingSlowStart", 9e7}, {"peak", 1e8}}}}},
            {"browse",
             {{"performanceRateAverage", 80.0},
              {"samples", json::array({{{"url", "https://" + name},
                                        {"performanceRate", 0.8},
                                        {"loadingTime", 900},
                                        {"status", 1001}}})}}},
            {"stream",
             {{"performanceRateAverage", 70.0},
              {"samples",
               json::array({{{"resolution", 720}, {"performanceRate", 0.7}, {"status", 1001}}})}}},
            {"locationGeocoding", {{"fullAddress", name}}},
            {"share", {{"resultUrl", "https://x.example/r?" + name}}},
            {"localStats", json::array({stat, stat})},
            {"countryStats", json::array({stat})},
            {"localRecord", record},
            {"countryRecord", record}};
}

class OutsideTexts : public zelto_gui_test::ServersFixture {};

TEST_F(OutsideTexts, PoolNamesShowLiterallyInTheChoiceAndTheServerDescriptions) {
    for (const char* outside : kOutside) {
        SCOPED_TRACE(outside);
        PageServersList& page = openChoice();
        engine->infoRecord = RecordedEngine::fromJson<zelto::Info>(
            json{{"serversPoolsList", json::array({hostilePool(outside)})}}.dump());
        controller().receiveFromEngine(zelto::ZeltoEventTestSpeedServersPoolsReady);
        auto* cell = qobject_cast<PoolCellView*>(list().itemWidget(list().item(0)));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(renderedText(*cell->form().TXT_chooseServer), q(outside));
        expectLiteral(page, q(outside));

        // The choice describes the pool on the speed page and the result page.
        ASSERT_TRUE(controller().launchTest("Speed"));
        QTest::mouseClick(cell->form().BUTTON_cell, Qt::LeftButton);
        const Ui::PageSpeedTest& speed = objects().speedPage->form();
        EXPECT_EQ(renderedText(*speed.TXT_serverDescName), "1 Gb/s " + q(outside));
        EXPECT_EQ(renderedText(*speed.TXT_serverDescAdd), q(outside) + ", " + q(outside));
        expectLiteral(*objects().speedPage, q(outside));
        if (objects().resultsPage != nullptr) {
            expectLiteral(*objects().resultsPage, q(outside));
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(OutsideTexts, ResultNamesShowLiterallyInTheResultViews) {
    std::uint64_t id = 1;
    for (const char* outside : kOutside) {
        SCOPED_TRACE(outside);
        engine->testRecord = RecordedEngine::fromJson<zelto::Test>(
            json{{"config", {{"type", 7}}}, {"speed", {{"pool", hostilePool(outside)}}}}.dump());
        engine->resultRecord =
            RecordedEngine::fromJson<zelto::TestResult>(hostileResult(outside, id++).dump());
        controller().receiveFromEngine(zelto::ZeltoEventTestConfigAnalysis);
        controller().receiveFromEngine(zelto::ZeltoEventTestLastResultReady);
        PageResults* results = objects().resultsPage;
        ASSERT_NE(results, nullptr);
        EXPECT_EQ(renderedText(*results->form().TXT_serverDescName), "1 Gb/s " + q(outside));
        expectLiteral(*window, q(outside));
        // Each view of each test type; those that name something from the
        // result hold it in the view itself.
        for (const app::PageCode type : {app::PageCode::Speed, app::PageCode::Browse,
                                         app::PageCode::Streaming, app::PageCode::FullResults}) {
            results->setTestType(type);
            for (const char* tab : {"BUTTON_result_analyse", "BUTTON_result_compare",
                                    "BUTTON_result_share", "BUTTON_result_score"}) {
                SCOPED_TRACE(tab);
                results->mouseClick(tab);
                const bool named = tab == std::string_view("BUTTON_result_compare") ||
                                   tab == std::string_view("BUTTON_result_share") ||
                                   (tab == std::string_view("BUTTON_result_analyse") &&
                                    type == app::PageCode::Browse);
                expectLiteral(named ? *results->form().ZONE_result_encapsuler
                                    : static_cast<const QWidget&>(*window),
                              q(outside));
                if (tab == std::string_view("BUTTON_result_compare")) {
                    EXPECT_NE(results->form().ZONE_result_encapsuler->findChild<QLabel*>(
                                  kHolderLabels.front()),
                              nullptr);
                }
            }
        }
    }
}

TEST_F(OutsideTexts, DeviceAndNetworkNamesShowLiterallyInTheInfosPanelAndTheBottomBar) {
    for (const char* outside : kOutside) {
        SCOPED_TRACE(outside);
        const json ip = {
            {"ispName", outside},        {"technology", outside},     {"asn", outside},
            {"addressReverse", outside}, {"address", "198.51.100.4"}, {"addressLocal", "10.0.0.2"},
            {"ispCountry", "DE"}};
        engine->deviceRecord = RecordedEngine::fromJson<zelto::Device>(json{
            {"osType", "Linux"},
            {"os", outside},
            {"osVersion", outside},
            {"kernelType", "Linux"},
            {"kernelVersion", outside},
            {"cpuModel", outside},
            {"cpuArchitecture", "x86_64"},
            {"cpuCores", 4},
            {"systemModel", outside},
            {"zeltoHashtag", outside}}.dump());
        engine->networkRecord = RecordedEngine::fromJson<zelto::Network>(json{
            {"type", 2003},
            {"name", outside},
            {"controllerName", outside},
            {"ipV4", ip},
            {"ipV6", ip}}.dump());
        controller().receiveFromEngine(zelto::ZeltoEventDeviceUpdated);
        controller().refreshNetworkInfo();
        expectLiteral(*objects().hardwareInfos, q(outside));
        expectLiteral(bottomBar(), q(outside));
    }
}

TEST_F(OutsideTexts, ServiceRepliesShowLiterallyInTheMenuTheUserCardAndTheOverlay) {
    // The English offer, rich text around the two versions.
    const zelto_gui_test::KeyTexts texts(
        {{"NewVersionAvailable_%2", "<b>Version %2 is available.</b><br/>You have version %1."}});
    for (const char* outside : kOutside) {
        SCOPED_TRACE(outside);
        // The user the hello names, on the root menu's card and the user page.
        controller().startupSteps = {"Hello"};
        const json user = {{"ID", 7},
                           {"Name", outside},
                           {"Email", outside},
                           {"Timezone", outside},
                           {"Stats", {{"Tests", 3}, {"TestsOnDevice", 1}}}};
        controller().webServices->returnWebservice(
            "hello", "{}", QString::fromStdString(json{{"User", user}}.dump()), 0);
        expectLiteral(rootMenu(), q(outside));
        window->showPage(app::PageCode::Speed);
        ASSERT_TRUE(window->showPage(app::PageCode::Account));
        ASSERT_NE(objects().userPage, nullptr);
        expectLiteral(*objects().userPage, q(outside));

        // A new version that the application configuration offers.
        const QString offered = "9.0.0." + q(outside);
        controller().startupSteps = {"CheckVersion"};
        controller().webServices->returnWebservice(
            "getAppConfig", "{}",
            QString::fromStdString(
                json{{"EULAVersion", "1"}, {"NewApp", {{"Version", offered.toStdString()}}}}
                    .dump()),
            0);
        ASSERT_EQ(overlay().mode(), OverlayMode::PanelBelowTopBar);
        expectLiteral(*window, offered);
    }
}

TEST_F(OutsideTexts, PageAddressesShowLiterallyOnTheBrowsingCards) {
    window->showPage(app::PageCode::Browse);
    PageBrowseTest* page = objects().browsePage;
    ASSERT_NE(page, nullptr);
    for (const char* outside : kOutside) {
        SCOPED_TRACE(outside);
        json urls = json::array();
        for (int n = 0; n < 5; ++n) {
            urls.push_back("https://" + std::string(outside));
        }
        engine->testRecord = RecordedEngine::fromJson<zelto::Test>(
            json{{"config", {{"type", 5}, {"browse", {{"urls", urls}}}}}}.dump());
        controller().receiveFromEngine(zelto::ZeltoEventTestBrowseGetConfigReady);
        // A card elides a long address: what it holds shows as it is.
        for (const Ui::BrowseCard& card : page->form().cards()) {
            SCOPED_TRACE(card.title->objectName().toStdString());
            EXPECT_TRUE(card.title->text().startsWith(q(outside).left(4)))
                << card.title->text().toStdString();
            EXPECT_EQ(renderedText(*card.title), card.title->text());
        }
    }
}

class OutsideHistory : public zelto_gui_test::HistoryFixture {};

TEST_F(OutsideHistory, StoredNamesShowLiterallyInTheOpenedEntriesOfEachHistory) {
    std::uint64_t id = 1;
    // Each name in a result of each test type, as the history pages list them.
    const std::pair<int, int> types[] = {{4, 10}, {5, 20}, {6, 30}, {7, 40}};
    for (const auto& [type, pageCode] : types) {
        for (const char* outside : kOutside) {
            json result = hostileResult(outside, id++);
            result["config"]["type"] = type;
            store(result);
        }
    }
    openHistory();
    for (const auto& [type, pageCode] : types) {
        SCOPED_TRACE(pageCode);
        ASSERT_TRUE(showFilled(pageCode));
        ASSERT_EQ(list().count(), std::ssize(kOutside));
        for (int row = 0; row < list().count(); ++row) {
            CellHistory* cell = cellAt(row);
            ASSERT_NE(cell, nullptr);
            cell->openIt(false);
        }
        for (const char* outside : kOutside) {
            SCOPED_TRACE(outside);
            expectLiteral(page(), q(outside));
        }
    }
}

}  // namespace
