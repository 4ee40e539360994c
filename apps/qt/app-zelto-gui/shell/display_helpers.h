// Value-to-text helpers shared by every page, bar and painted widget. Pure
// functions; GUI thread (they touch no shared state).
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace zelto {
class InfoPool;
}

namespace shell {

// `value` with a fixed count of decimals (a negative count means 0), rounded
// half away from zero. Without `keepZeros`, trailing zeros and a final "."
// are removed and a blank per removed character goes before (side "right")
// or after (side "left") the text; any other side drops them. A value that
// is not finite or whose integer part is beyond 64 bits gives "-".
QString formatDecimals(double value, qint8 decimals, bool keepZeros, const QString& side);
// `value` in `width` characters: as many decimals as the width leaves room
// for, else the rounded integer padded with blanks on `side` (never cut).
// Not finite or beyond 64 bits: "-".
QString formatFixedWidth(double value, quint8 width, bool keepZeros, const QString& side);

// 1000 "None", 1001 "Ok", 1002 "Canceled", 1003 "Error", 1004 "Failed",
// 1005 "Timeout", 1006 "NetDown", 1007 "NetChanged", 1008 "Skip",
// 1010 "Aborted", 1011 "FCPTimeout"; any other code "".
QString statusName(int status);
// Seven lines: type; city ", " first area; bandwidth (" Mb/s " below 1000,
// else whole " Gb/s ") and hoster name; country; hoster logo URL; hoster URL;
// "1" when it serves IPv6, else "0".
QStringList poolDescription(const zelto::InfoPool& pool);
// Case-insensitive: "http" 4003, "https" 4004, "wss" 4002, "ws" 4001, else 4000.
int protocolFromScheme(const QString& scheme);
// The plain text of an HTML fragment.
QString htmlToPlainText(const QString& html);

}  // namespace shell
