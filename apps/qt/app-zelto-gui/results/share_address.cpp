/*
 * Composes the address of a social network's share dialog and draws the random number that goes
 * into the shared link.
 */
#include "results/share_address.h"

#include <QRandomGenerator>
#include <QUrl>

namespace results {
namespace share_address {

QString encoded(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

}  // namespace share_address

using share_address::encoded;

QString shareDialogAddress(const QString& endpoint, const QString& appId,
                           const QString& shareAddress, quint32 number, const QString& language,
                           const QString& closePage) {
    // The link's own query is written already encoded, so the dialog reads it as part of href:
    // number 7 and language "en" give "%3Frand%3D7%26lang%3Den", decoded "?rand=7&lang=en".
    return endpoint + QStringLiteral("?app_id=") + appId + QStringLiteral("&display=popup&href=") +
           encoded(shareAddress) + QStringLiteral("%3Frand%3D") + QString::number(number) +
           QStringLiteral("%26lang%3D") + language + QStringLiteral("&redirect_uri=") +
           encoded(closePage);
}

quint32 shareLinkNumber() {
    return QRandomGenerator::global()->bounded(131077u);
}

}  // namespace results
