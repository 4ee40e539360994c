// The share view: the picture served from loopback with its loader, what a
// missing or failed picture leaves, the link rows and caption, and the
// addresses each button hands the desktop (only web pages; the first
// network's dialog with the share address encoded into it).
#include "results/share_view.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>
#include <string>

#include "app/stores/settings_database.h"
#include "apps/qt/app-zelto-gui/app/controller/window_fixture.h"
#include "apps/support/opened_addresses.h"
#include "engine/api/record/record_access.h"
#include "engine/api/test_result/test_result_share_data.h"
#include "results/share_address.h"
#include "shell/loader.h"
#include "shell/picture.h"
#include "support/peers/http_peer.h"

namespace {

using zelto_gui_test::OpenedAddresses;
using zelto_gui_test::WindowFixture;
using zelto_test::peers::HttpPeer;
using zelto_test::peers::Reply;

// Drives a ShareView through setShare and its buttons, with the picture coming from a local HTTP
// peer. A test builds a share record, hands it to a new view, and then either waits for the
// loading text to hide or clicks buttons and reads the addresses that were caught. The last test
// needs no window and calls the address builder directly. The peer's reply has to be set before
// setShare, since that call starts the loading.
std::string pngBytes() {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer has to be open for writing before save; it then writes straight into bytes.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The conversion keeps the full length, which matters because PNG data contains zero bytes.
    return bytes.toStdString();
}

// Fills the share through a reference to its inner data, so the writes are already in the returned
// object. The picture address may be empty, and the second network's address is empty unless
// given.
zelto::TestResultShare shareRecord(const std::string& picture, const std::string& second = {}) {
    zelto::TestResultShare share;
    zelto::pimpl::TestResultShare& data = *zelto::pimpl::editable_data_of(share);
    data.resultUrl = "https://x.example/r/1";
    data.pictureUrl = picture;
    data.facebookUrl = "https://x.example/r/1";
    data.twitterUrl = second;
    return share;
}

// Holds the view under test along with the peer and settings it uses. Members are destroyed in
// reverse order, so the view, declared last, goes before the peer and the environment values.
class ShareViewTest : public WindowFixture {
protected:
    ShareView& newView() {
        // No parent is given, which leaves the unique_ptr as the sole owner. Calling this again
        // replaces the earlier view, so form() must be asked afresh afterwards.
        view = std::make_unique<ShareView>(nullptr, window.get(), window->controller());
        return *view;
    }
    const Ui::ShareView& form() const { return view->form(); }
    // Waits until the picture's download has ended one way or the other.
    bool loadingEnds() const {
        // qWaitFor keeps the event loop running, without which the download could not progress. It
        // returns at once if the text is already hidden, and false after ten seconds. isHidden
        // works even though the view is never shown.
        return QTest::qWaitFor([this] { return form().TXT_loading->isHidden(); }, 10000);
    }

    zelto_test::ScopedEnv dialog{"ZELTO_SHARE_DIALOG_URL", "https://dialog.example/dialog/share"};
    zelto_test::ScopedEnv appId{"ZELTO_SHARE_APP_ID", "app7"};
    zelto_test::ScopedEnv closePage{"ZELTO_SHARE_CLOSE_URL", "https://www.zelto.example/close"};
    HttpPeer peer;
    std::unique_ptr<ShareView> view;
};

TEST_F(ShareViewTest, ThePictureArrivesAndEndsTheLoader) {
    peer.set_default_reply(Reply::ok(pngBytes()));
    newView().setShare(shareRecord(peer.url("/p.png")), app::PageCode::Speed);
    // The test has not run the event loop since setShare, so the loader is still seen in its
    // started state.
    EXPECT_TRUE(form().LOADER_result->isStarted());
    EXPECT_EQ(form().TXT_loading->text(), window->translateKey("ResultsLoading"));
    EXPECT_EQ(form().BUTTON_result_link->text(), "https://x.example/r/1");
    EXPECT_EQ(form().BUTTON_result_link_png->text(), QString::fromStdString(peer.url("/p.png")));
    EXPECT_EQ(form().TXT_share->text(), window->translateKey("BShare").toUpper());

    ASSERT_TRUE(loadingEnds());
    EXPECT_FALSE(form().LOADER_result->isStarted());
    EXPECT_TRUE(form().LOADER_result->isHidden());
    EXPECT_FALSE(form().PICT_result_share->pixmap().isNull());
}

TEST_F(ShareViewTest, AMissingOrFailedPictureStillEndsTheLoader) {
    peer.set_default_reply(Reply::status_only(404, "Not Found"));
    // The first record has no picture address; the second points at a page that answers 404. Both
    // must end in the same state, with the result link still filled in.
    for (const std::string& address : {std::string(), peer.url("/missing.png")}) {
        SCOPED_TRACE(address);
        newView().setShare(shareRecord(address), app::PageCode::FullResults);
        ASSERT_TRUE(loadingEnds());
        EXPECT_FALSE(form().LOADER_result->isStarted());
        EXPECT_TRUE(form().PICT_result_share->pixmap().isNull());
        EXPECT_EQ(form().BUTTON_result_link->text(), "https://x.example/r/1");
    }
}

TEST_F(ShareViewTest, WithoutAShareRecordNothingLoads) {
    newView();
    EXPECT_EQ(form().BUTTON_result_link->text(), "BTN");
    EXPECT_FALSE(form().LOADER_result->isStarted());
    EXPECT_TRUE(form().TXT_loading->text().isEmpty());

    // An empty share replaces the placeholder "BTN" with empty text and starts no loader.
    view->setShare(std::nullopt, app::PageCode::Speed);
    EXPECT_TRUE(form().BUTTON_result_link->text().isEmpty());
    EXPECT_FALSE(form().LOADER_result->isStarted());
}

TEST_F(ShareViewTest, ButtonsOpenOnlyWebAddresses) {
    OpenedAddresses catcher;
    controller().settingsStore->setValue("Lang", "fr");
    newView().setShare(shareRecord({}, "javascript:alert(1)"), app::PageCode::Speed);
    form().BUTTON_result_link->click();
    form().BUTTON_twitter->click();
    form().BUTTON_facebook->click();
    // Three clicks give two openings, as the javascript: address behind the second button is
    // dropped. The size is checked fatally because the lines below index both entries.
    ASSERT_EQ(catcher.opened.size(), 2) << catcher.opened.join(' ').toStdString();
    EXPECT_EQ(catcher.opened[0], "https://x.example/r/1");
    // toEncoded keeps the percent escapes, which are the very thing the pattern checks.
    const QString dialog = QString::fromLatin1(catcher.urls[1].toEncoded());
    // The digits are matched loosely because the number is not known beforehand. The fr at the end
    // comes from the Lang setting written above, while app7 and the two outer addresses come from
    // the fixture's environment values.
    const QRegularExpression dialogAddress(
        "^https://dialog\\.example/dialog/share\\?app_id=app7&display=popup&href="
        "https%3A%2F%2Fx\\.example%2Fr%2F1%3Frand%3D[0-9]+%26lang%3Dfr"
        "&redirect_uri=https%3A%2F%2Fwww\\.zelto\\.example%2Fclose$");
    EXPECT_TRUE(dialogAddress.match(dialog).hasMatch()) << dialog.toStdString();
}

TEST(ShareDialogAddress, EncodesTheSharedLinkButNotTheLanguage) {
    struct Case {
        QString shared;
        QString language;
        QString href;
    };
    // Passing 42 as the number makes the whole address predictable. The suffix ?rand=42&lang=en is
    // joined to the shared link first and the result is then encoded, so ? becomes %3F and &
    // becomes %26. The é shows that UTF-8 bytes are escaped, as %C3%A9, and the space in the
    // closing address becomes %20, not a plus sign.
    for (const Case& c :
         {Case{"https://x.example/r/1", "en",
               "https%3A%2F%2Fx.example%2Fr%2F1%3Frand%3D42%26lang%3Den"},
          Case{"", "", "%3Frand%3D42%26lang%3D"},
          Case{"https://x.example/r?id=1&é", "pt_BR",
               "https%3A%2F%2Fx.example%2Fr%3Fid%3D1%26%C3%A9%3Frand%3D42%26lang%3Dpt_BR"}}) {
        SCOPED_TRACE(c.shared.toStdString());
        EXPECT_EQ(results::shareDialogAddress("https://d.example/dialog/share", "id", c.shared, 42,
                                              c.language, "https://s.example/a b"),
                  "https://d.example/dialog/share?app_id=id&display=popup&href=" + c.href +
                      "&redirect_uri=https%3A%2F%2Fs.example%2Fa%20b");
    }
    EXPECT_LE(results::shareLinkNumber(), 131076u);
}

}  // namespace
