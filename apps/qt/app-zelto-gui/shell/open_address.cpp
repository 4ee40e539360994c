/*
 * Check and opening both parse the address in tolerant mode, so what passed is what the desktop
 * receives.
 */
#include "shell/open_address.h"

#include <QDebug>
#include <QDesktopServices>
#include <QUrl>

namespace shell {

bool isWebAddress(const QString& address) {
    const QUrl url(address, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    // The host is required too: "https:" alone has the right scheme but is refused.
    return url.isValid() && !url.host().isEmpty() && (scheme == "http" || scheme == "https");
}

bool openWebAddress(const QString& address) {
    if (!isWebAddress(address)) {
        qWarning().noquote() << "Not opening an address that is not http or https:" << address;
        return false;
    }
    QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
    return true;
}

}  // namespace shell
