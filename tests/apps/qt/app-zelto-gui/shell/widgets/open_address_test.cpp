// Addresses from the web service reach the desktop's browser only when they
// are http or https.
#include "shell/open_address.h"

#include <gtest/gtest.h>

#include "apps/support/opened_addresses.h"

namespace {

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
        // Every scheme the cases use, so that a wrongly opened one is caught.
        zelto_gui_test::OpenedAddresses catcher(
            {"http", "https", "HTTP", "file", "javascript", "ftp", "mailto", "zelto"});
        EXPECT_EQ(shell::openWebAddress(c.address), c.opened);
        EXPECT_EQ(catcher.opened.size(), c.opened ? 1 : 0);
    }
}

}  // namespace
