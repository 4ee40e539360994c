// The new version's installer: downloaded from empty into the temporary
// folder, kept and made runnable only when it matches the checksum the
// application configuration names, otherwise removed with a retry offered.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "app/web_service/web_service_controller_app.h"
#include "apps/support/qt_printers.h"
#include "support/peers/http_peer.h"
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
        EXPECT_EQ(overlay().actionButton(), 0);
        QFile::remove(path());
    }
    EXPECT_TRUE(path().endsWith("/zelto-setup"));
    EXPECT_TRUE(path().startsWith(app::AppPaths::instance().tempDir()));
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
        EXPECT_FALSE(QFile::exists(path()));
        EXPECT_EQ(overlay().actionButton(), 560);
    }
}

TEST_F(InstallerDownload, TheFileStartsEmpty) {
    QFile stale(path());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("left from an earlier download\n");
    stale.close();
    offer(digest(QCryptographicHash::Sha256), "SHA256");
    ASSERT_TRUE(download());
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), kInstaller);
}

TEST_F(InstallerDownload, AChunkThatCannotBeWrittenFailsTheDownload) {
    offer(digest(QCryptographicHash::Sha256), "SHA256");
    ASSERT_TRUE(QDir().mkpath(path()));  // a folder where the file should go
    ASSERT_TRUE(download());
    EXPECT_EQ(overlay().actionButton(), 560);
    EXPECT_FALSE(QFileInfo(path()).isFile());
}

TEST_F(InstallerDownload, AFailedTransferOffersARetryOnTheOfferShownAgain) {
    peer.set_default_reply(Reply::status_only(404, "Not Found"));
    offer(digest(QCryptographicHash::Sha256), "SHA256");
    ASSERT_TRUE(download());
    EXPECT_EQ(overlay().actionButton(), 560);
    // The retry is of no use on a closed overlay: start-up would wait for ever.
    EXPECT_TRUE(overlay().panelVisible());
    EXPECT_EQ(overlay().mode(), OverlayMode::PanelBelowTopBar);
    EXPECT_FALSE(QFile::exists(path()));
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
    EXPECT_EQ(overlay().actionButton(), 0);
}

}  // namespace
