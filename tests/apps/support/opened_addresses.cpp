/*
 * Registers the object as Qt's URL handler for each scheme and unregisters the same schemes on
 * destruction; open() adds each address to both lists, keeping their indexes matched.
 */
#include "apps/support/opened_addresses.h"

#include <QDesktopServices>

namespace zelto_gui_test {

OpenedAddresses::OpenedAddresses(const QStringList& schemes) : schemes_(schemes) {
    for (const QString& scheme : schemes_) {
        QDesktopServices::setUrlHandler(scheme, this, "open");
    }
}

OpenedAddresses::~OpenedAddresses() {
    for (const QString& scheme : schemes_) {
        QDesktopServices::unsetUrlHandler(scheme);
    }
}

void OpenedAddresses::open(const QUrl& url) {
    opened.append(url.toString());
    urls.append(url);
}

}  // namespace zelto_gui_test
