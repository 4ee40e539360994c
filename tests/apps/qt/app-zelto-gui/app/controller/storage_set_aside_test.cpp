// The engine's database set aside at its start: the kept file found by the
// engine's naming, and the notice the program logs and shows once the
// start-up chain is over.
#include "app/controller/storage_set_aside.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "apps/support/qt_printers.h"
#include "apps/support/qt_warnings.h"
#include "window_fixture.h"

namespace {

using zelto_gui_test::WindowFixture;

void touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

TEST(SetAsideStorage, TheKeptFileIsTheNewestOfTheEnginesNames) {
    struct Case {
        const char* what;
        QStringList files;
        QString kept;
    };
    const QString foreign = "engine.db.foreign-";
    const Case cases[] = {
        {"none", {"engine.db", "engine.db-journal"}, ""},
        {"one", {"engine.db", foreign + "20240501T101500Z"}, foreign + "20240501T101500Z"},
        {"the later time",
         {foreign + "20240502T000000Z", foreign + "20240501T235959Z-3"},
         foreign + "20240502T000000Z"},
        {"the taken names' numbers counted",
         {foreign + "20240501T101500Z", foreign + "20240501T101500Z-2",
          foreign + "20240501T101500Z-10", foreign + "20240501T101500Z-9"},
         foreign + "20240501T101500Z-10"},
        {"journals aside",
         {foreign + "20240501T101500Z", foreign + "20240601T000000Z-journal",
          foreign + "20240601T000000Z-2-journal"},
         foreign + "20240501T101500Z"},
        {"other names",
         {foreign + "notes", foreign + "20240501T101500Z.bak",
          "history.db.foreign-20240501T101500Z", "engine.db.foreign-"},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        for (const QString& name : c.files) {
            touch(folder.filePath(name));
        }
        EXPECT_EQ(app::setAsideStoragePath(folder.filePath("engine.db")),
                  c.kept.isEmpty() ? QString() : folder.filePath(c.kept));
    }
}

using StorageSetAside = WindowFixture;

// Reported right after the start, while the start-up chain still owns the
// overlay: the log says so at once, the message waits for the chain's end and
// shows once, closed by its cross. The same code later (a result the queue
// could not store) is no set-aside.
TEST_F(StorageSetAside, TheLogAndOneMessageAfterTheStartUpSayWhereTheResultsAreKept) {
    const QString kept = app::AppPaths::instance().enginePath() + ".foreign-20240501T101500Z";
    ASSERT_TRUE(QDir().mkpath(app::AppPaths::instance().dataDir()));
    touch(kept);
    const auto mentions = [&kept] {
        return std::count_if(zelto_gui_test::WarningCapture::lines().begin(),
                             zelto_gui_test::WarningCapture::lines().end(),
                             [&kept](const QString& line) { return line.contains(kept); });
    };
    const zelto_gui_test::WarningCapture log(QtWarningMsg);
    overlay().showPanel(OverlayMode::StartUpProgress, "Loading");
    bindEngine();
    engine->isActive = true;
    controller().startupSteps = {"X"};
    controller().receiveFromEngine(zelto::ZeltoEventEngineStart);
    engine->lastErrorCode = zelto::ZeltoEventDatabaseErrorGeneral;
    controller().receiveFromEngine(zelto::ZeltoEventEngineCriticalError);
    EXPECT_EQ(mentions(), 1) << zelto_gui_test::WarningCapture::lines().join("\n").toStdString();
    EXPECT_EQ(overlay().mode(), OverlayMode::StartUpProgress);

    controller().initializeAC_nextStep();
    ASSERT_TRUE(QTest::qWaitFor([] { return overlay().mode() == OverlayMode::MessageBox; }, 30000))
        << overlay().mode();
    EXPECT_EQ(overlay().text(), "Zelto could not read its saved data and set it aside as " + kept +
                                    ". The results it held were not sent.");
    ASSERT_FALSE(overlay().form().cross->isHidden());
    overlay().form().cross->click();
    EXPECT_EQ(overlay().mode(), OverlayMode::Closed);

    controller().receiveFromEngine(zelto::ZeltoEventTestResultsPrepare);
    controller().receiveFromEngine(zelto::ZeltoEventEngineCriticalError);
    EXPECT_EQ(overlay().mode(), OverlayMode::Closed);
    EXPECT_EQ(mentions(), 1);
}

}  // namespace
