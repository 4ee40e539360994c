// The downloading picture label, on local files: what a picture that arrives
// does, what a failed or empty request leaves alone, and which callback runs.
#include "shell/picture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include "apps/support/qt_test_environment.h"

namespace {

// Each test sends the label through real requests on local files, so no server is needed: a load
// starts a request, the event loop delivers its reply, and the test then reads the pixmap, the
// visibility and the callback counts.
class PictureTest : public testing::Test {
protected:
    PictureTest() {
        label.resize(40, 20);
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path =
            QString::fromStdString((zelto_gui_test::tempDir() / "logo.png").string());
        EXPECT_TRUE(image.save(path));
        imageUrl = QUrl::fromLocalFile(path).toString();
        // No file is saved under this name, so its request ends in an error reply, which raises
        // the same finished signal as a good one.
        missingUrl = QUrl::fromLocalFile(path + ".missing").toString();
    }

    // Waits until `count` replies of the label's requests have arrived.
    void waitForReplies(int count) {
        // The spy counts from its own construction, so this must be called after a load and before
        // the event loop runs again; replies of earlier waits do not count.
        QSignalSpy replies(label.findChild<QNetworkAccessManager*>(),
                           &QNetworkAccessManager::finished);
        ASSERT_TRUE(QTest::qWaitFor([&] { return replies.count() >= count; }, 10000));
        QCoreApplication::processEvents();
    }

    picture label;
    QString imageUrl;
    QString missingUrl;
};

TEST_F(PictureTest, AnArrivedPictureIsScaledIntoTheLabelAndShown) {
    label.hide();
    int calls = 0;
    label.load(imageUrl, 0, 0, [&] { ++calls; });
    waitForReplies(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(label.isHidden());
    // The square 100x100 picture keeps its shape: the label's height allows a factor of 20/100 =
    // 0.2, so it becomes 20x20, not 40x20.
    EXPECT_EQ(label.pixmap().size(), QSize(20, 20));
    EXPECT_EQ(label.pixmap().toImage().pixelColor(10, 10), QColor(Qt::red));
}

TEST_F(PictureTest, AFailedDownloadChangesNothing) {
    label.load(imageUrl, 0, 0, [] {});
    waitForReplies(1);
    const QSize shown = label.pixmap().size();
    int calls = 0;
    label.load(missingUrl, 0, 0, [&] { ++calls; });
    waitForReplies(1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(label.pixmap().size(), shown);
}

TEST_F(PictureTest, AnEmptyAddressHidesTheLabelAndNeverCallsBack) {
    label.show();
    int calls = 0;
    label.load(QString(), 0, 0, [&] { ++calls; });
    EXPECT_TRUE(label.isHidden());
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
}

TEST_F(PictureTest, EachArrivalCallsTheCallbackStoredAtThatMoment) {
    int first = 0;
    int second = 0;
    QSignalSpy replies(label.findChild<QNetworkAccessManager*>(), &QNetworkAccessManager::finished);
    label.load(imageUrl, 0, 0, [&] { ++first; });
    // The label holds one callback, so this one replaces the first before either reply arrives,
    // and both replies run it.
    label.load(imageUrl, 0, 0, [&] { ++second; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return replies.count() >= 2; }, 10000));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 2);
}

}  // namespace
