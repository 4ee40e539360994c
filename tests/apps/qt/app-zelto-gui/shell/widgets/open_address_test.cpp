// Addresses from the web service reach the desktop's browser only when they
// are http or https.
#include "shell/open_address.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

namespace {

class UrlCatcher : public QObject {
    Q_OBJECT

public:
    UrlCatcher() {
        for (const char* scheme : kSchemes) {
            QDesktopServices::setUrlHandler(scheme, this, "open");
        }
    }
    ~UrlCatcher() override {
        for (const char* scheme : kSchemes) {
            QDesktopServices::unsetUrlHandler(scheme);
        }
    }
    QStringList urls;

public slots:
    void open(const QUrl& url) { urls.append(url.toString()); }

private:
    static constexpr const char* kSchemes[] = {"http",       "https", "HTTP",   "file",
                                               "javascript", "ftp",   "mailto", "zelto"};
};

TEST(OpenAddress, OnlyHttpAndHttpsAddressesAreOpened) {
    struct Case {
        const char* address;
        bool opened;
    };
    for (const Case& c :
         {Case{"https://hoster.example/page?a=1", true}, Case{"http://hoster.example", true},
          Case{"HTTPS://Hoster.example/", true}, Case{"javascript:alert(1)", false},
          Case{"file:///etc/passwd", false}, Case{"ftp://hoster.example/", false},
          Case{"mailto:a@hoster.example", false}, Case{"zelto://run", false},
          Case{"hoster.example", false}, Case{"https://", false}, Case{"", false}}) {
        SCOPED_TRACE(c.address);
        UrlCatcher catcher;
        EXPECT_EQ(shell::openWebAddress(c.address), c.opened);
        EXPECT_EQ(catcher.urls.size(), c.opened ? 1 : 0);
    }
}

}  // namespace

#include "open_address_test.moc"
