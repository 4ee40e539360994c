// The first social network's share dialog address for a result: the
// dialog's endpoint with the program's application id, the result's share
// address (with a cache-breaking number and the user's language) as the
// shared link, and the page that closes the pop-up afterwards.
#pragma once

#include <QString>
#include <QtGlobal>

namespace results {

// endpoint "?app_id=" appId "&display=popup&href=" then, percent-encoded
// (everything but letters, digits and "-._~"), the share address followed by
// "?rand=<number>&lang=", then the language code as given, and
// "&redirect_uri=" with the close page percent-encoded.
QString shareDialogAddress(const QString& endpoint, const QString& appId,
                           const QString& shareAddress, quint32 number, const QString& language,
                           const QString& closePage);

// A fresh number for the dialog's link, 0 to 131076, so that the network
// does not serve a stale preview of the result.
quint32 shareLinkNumber();

}  // namespace results
