// The new version's installer: downloaded from empty into a folder of its own
// under the data folder, kept and made runnable only when it matches the
// checksum the application configuration names, otherwise removed with a
// retry offered; what starts is the file that was checked.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "app/web_service/web_service_controller_app.h"
#include "apps/support/qt_printers.h"
#include "support/peers/http_peer.h"
#include "support/scoped_env.h"
#include "window_fixture.h"

namespace {

using zelto_gui_test::WindowFixture;
using zelto_test::peers::HttpPeer;
using zelto_test::peers::Reply;

const QByteArray kInstaller = QByteArray("#!/bin/sh\nexit 0\n").repeated(4000);

class InstallerDownload : public WindowFixture {
protected:
    InstallerDownload() { peer.set_default_reply(Reply::ok(kInstaller.toStdString())); }

    // The application configuration naming the installer and its checksum.
    void offer(const QString& checksum, const QString& type) {
        controller().startupSteps = {"X"};
        const QString reply =
            QString(R"({"EULAVersion":"1","NewApp":{"Version":"2.16.0.0","FileURL":"%1",)"
                    R"("FileURLChecksum":"%2","FileURLChecksumType":"%3"}})")
                .arg(QString::fromStdString(peer.url("/files/zelto-setup")), checksum, type);
        controller().webServices->returnWebservice("getAppConfig", "{}", reply, 0);
    }
    static QString digest(QCryptographicHash::Algorithm algorithm) {
        return QString::fromLatin1(QCryptographicHash::hash(kInstaller, algorithm).toHex());
    }
    bool download() {
        overlay().setActionButton(0);
        controller().downloadNewVersion();
        return QTest::qWaitFor([this] { return !controller().updateDownloading; }, 20000);
    }
    QString path() const { return controller().updateFilePath(); }

    HttpPeer peer;
};

TEST_F(InstallerDownload, AMatchingFileIsKeptAndMadeRunnable) {
    struct Case {
        QCryptographicHash::Algorithm algorithm;
        const char* type;
        bool upper;
    };
    for (const Case& c :
         {Case{QCryptographicHash::Md5, "MD5", false}, Case{QCryptographicHash::Sha1, "sha1", true},
          Case{QCryptographicHash::Sha256, "Sha256", false},
          Case{QCryptographicHash::Sha512, "SHA512", true}}) {
        SCOPED_TRACE(c.type);
        const QString checksum = digest(c.algorithm);
        offer(c.upper ? checksum.toUpper() : checksum, c.type);
        ASSERT_TRUE(download());
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), kInstaller);
        EXPECT_TRUE(QFileInfo(path()).isExecutable());
        EXPECT_EQ(actionShown(), "button_install");
    }
}

// Not a shared, fixed place that another user could fill or swap: a folder
// only the user may enter, new for each download, in the data folder.
TEST_F(InstallerDownload, EachDownloadHasANewFolderOfItsOwn) {
    const QString data = app::AppPaths::instance().dataDir();
    // An earlier run's folder, and a file planted under a name a download
    // could take.
    ASSERT_TRUE(QDir().mkpath(data + "update-aaaaaa"));
    QFile planted(data + "update-aaaaaa/zelto-setup");
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    planted.write("planted");
    planted.close();
    offer(digest(QCryptographicHash::Sha256), "SHA256");
    QStringList folders;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(download());
        const QFileInfo folder(QFileInfo(path()).path());
        EXPECT_EQ(folder.path() + "/", data);
        EXPECT_TRUE(folder.fileName().startsWith("update-"));
        // rwx for the owner, nothing for the group and others.
        EXPECT_EQ(folder.permissions() & 0x7077, 0x7000);
        EXPECT_EQ(QFileInfo(path()).fileName(), "zelto-setup");
        folders.append(folder.filePath());
    }
    EXPECT_NE(folders[0], folders[1]);
    // Only the newest download's folder is left.
    EXPECT_EQ(QDir(data).entryList({"update-*"}, QDir::Dirs),
              QStringList{QFileInfo(folders[1]).fileName()});
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), kInstaller);
}

// The file that starts is the one whose checksum was checked, even when
// another is put under its name between the check and the start.
TEST_F(InstallerDownload, TheStartedFileIsTheCheckedOneAndOnlyOnceChecked) {
    QTemporaryDir scratch;
    const QString marker = scratch.filePath("marker");
    const zelto_test::ScopedEnv markerEnv("ZELTO_TEST_MARKER", marker.toStdString());
    const QByteArray script = "#!/bin/sh\necho checked > \"$ZELTO_TEST_MARKER\"\n";
    peer.set_default_reply(Reply::ok(script.toStdString()));
    offer(QString::fromLatin1(QCryptographicHash::hash(script, QCryptographicHash::Sha256).toHex()),
          "SHA256");
    ASSERT_TRUE(download());
    ASSERT_EQ(actionShown(), "button_install");
    const QString checked = path();
    ASSERT_TRUE(QFile::remove(checked));
    QFile swapped(checked);
    ASSERT_TRUE(swapped.open(QIODevice::WriteOnly));
    swapped.write("#!/bin/sh\necho swapped > \"$ZELTO_TEST_MARKER\"\n");
    swapped.close();
    ASSERT_TRUE(swapped.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    ASSERT_TRUE(controller().startUpdate());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(marker).size() > 0; }, 20000));
    QFile shown(marker);
    ASSERT_TRUE(shown.open(QIODevice::ReadOnly));
    EXPECT_EQ(shown.readAll(), "checked\n");

    // A file that failed its check, or none at all, never starts.
    offer(QString(64, QLatin1Char('0')), "SHA256");
    ASSERT_TRUE(download());
    EXPECT_FALSE(controller().startUpdate());
    controller().removeUpdateFiles();
    EXPECT_FALSE(controller().startUpdate());
}

TEST_F(InstallerDownload, AnyOtherFileIsRemovedAndARetryOffered) {
    struct Case {
        QString checksum;
        const char* type;
    };
    const QString sha256 = digest(QCryptographicHash::Sha256);
    for (const Case& c :
         {Case{QString(sha256).replace(0, 1, sha256[0] == 'a' ? "b" : "a"), "SHA256"},
          Case{sha256, "CRC32"}, Case{sha256, ""}, Case{"", "SHA256"}}) {
        SCOPED_TRACE(c.type);
        offer(c.checksum, c.type);
        ASSERT_TRUE(download());
        EXPECT_TRUE(path().isEmpty());
        EXPECT_TRUE(QDir(app::AppPaths::instance().dataDir()).entryList({"update-*"}).isEmpty());
        EXPECT_EQ(actionShown(), "RETRY");
        EXPECT_FALSE(controller().startUpdate());
    }
}

TEST_F(InstallerDownload, AFileThatCannotBeMadeFailsTheDownload) {
    offer(digest(QCryptographicHash::Sha256), "SHA256");
    // A file where the data folder should be: no folder for the download.
    QTemporaryDir scratch;
    QFile(scratch.filePath("zelto")).open(QIODevice::WriteOnly);
    const zelto_test::ScopedEnv home("XDG_DATA_HOME", scratch.path().toStdString());
    ASSERT_TRUE(download());
    EXPECT_EQ(actionShown(), "RETRY");
    EXPECT_TRUE(path().isEmpty());
    EXPECT_FALSE(controller().startUpdate());
}

TEST_F(InstallerDownload, AFailedTransferOffersARetryOnTheOfferShownAgain) {
    peer.set_default_reply(Reply::status_only(404, "Not Found"));
    offer(digest(QCryptographicHash::Sha256), "SHA256");
    ASSERT_TRUE(download());
    EXPECT_EQ(actionShown(), "RETRY");
    // The retry is of no use on a closed overlay: start-up would wait for ever.
    EXPECT_TRUE(overlay().panelVisible());
    EXPECT_EQ(overlay().mode(), OverlayMode::PanelBelowTopBar);
    EXPECT_FALSE(QFile::exists(path()));
    // Its button downloads again.
    overlay().form().action->click();
    EXPECT_TRUE(peer.wait_for_requests(2));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !controller().updateDownloading; }, 20000));
}

TEST_F(InstallerDownload, OneDownloadAtATime) {
    offer(digest(QCryptographicHash::Sha256), "SHA256");
    controller().downloadNewVersion();
    controller().downloadNewVersion();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !controller().updateDownloading; }, 20000));
    ASSERT_TRUE(download());
    EXPECT_EQ(peer.request_count(), 2u);
}

TEST_F(InstallerDownload, ACancelRemovesTheFileAndOffersTheVersionAgain) {
    Reply slow = Reply::ok(kInstaller.toStdString());
    slow.stall = true;
    peer.set_default_reply(slow);
    offer(digest(QCryptographicHash::Sha256), "SHA256");
    controller().downloadNewVersion();
    ASSERT_TRUE(peer.wait_for_requests(1));
    controller().cancelUpdateDownload();
    EXPECT_FALSE(controller().updateDownloading);
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_EQ(overlay().mode(), OverlayMode::PanelBelowTopBar);
    EXPECT_EQ(actionShown(), "DOWNLOAD");
}

}  // namespace
