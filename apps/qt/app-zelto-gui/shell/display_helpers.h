// Value-to-text helpers shared by every page, bar and painted widget. Pure
// functions that touch no shared state, except setElidedLabelText and
// clearLayout, which change the widgets they are given (GUI thread).
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QLabel;
class QLayout;

namespace zelto {
class InfoPool;
class Network;
class TestSpeed;
}  // namespace zelto

namespace shell {

// "rgb(r,g,b)" with the 0-255 channels; the alpha is ignored.
QString colorToRgbText(const QColor& color);
// "rgba(r,g,b,0.85)": always the alpha 0.85, whatever the colour's own.
QString colorToRgbaText(const QColor& color);
// "#rrggbb" in lower case.
QString colorToHexText(const QColor& color);
// The colour written by the last six characters of `text` ("#0C66AC" gives
// 12, 102, 172); a pair that is not hexadecimal reads as 0. Opaque.
QColor colorFromHexText(const QString& text);
// The colour `factor` of the way from `first` to `second`, channel by channel,
// truncated; 0 gives `first`, 1 `second`. The factor is not clamped (a
// channel beyond 0-255 is held at the nearest end). Opaque.
QColor blendColors(const QColor& first, const QColor& second, double factor);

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

// 2000 "No Connection", 2001 "Wifi", 2002 "Mobile", 2003 "Ethernet"; any
// other code "".
QString networkTypeName(int type);
// 1000 "None", 1001 "Ok", 1002 "Canceled", 1003 "Error", 1004 "Failed",
// 1005 "Timeout", 1006 "NetDown", 1007 "NetChanged", 1008 "Skip",
// 1010 "Aborted", 1011 "FCPTimeout"; any other code "".
QString statusName(int status);
// Seven lines: type; city ", " first area; bandwidth (" Mb/s " below 1000,
// else whole " Gb/s ") and hoster name; country; hoster logo URL; hoster URL;
// "1" when it serves IPv6, else "0".
QStringList poolDescription(const zelto::InfoPool& pool);
// Whether the IPv6 sign belongs beside a speed test's pool: the pool serves
// IPv6 and the test can use it. Once servers of the test carried bytes, their
// family decides (one reached over IPv6 is enough); before that, IPv6 must be
// available to this machine as the network panel shows it (a public IPv6
// address found by the network detection).
bool testShowsIpv6Sign(const zelto::TestSpeed& speed, const zelto::Network& network);
// Case-insensitive: "http" 4003, "https" 4004, "wss" 4002, "ws" 4001, else 4000.
int protocolFromScheme(const QString& scheme);
// The plain text of an HTML fragment.
QString htmlToPlainText(const QString& html);

// How the program names an operating system: the macOS versions by their
// release names ("Macos" "10.15.7" gives "macOS 10.15.7 (Catalina)"), any
// other system as name, blank, trimmed version. An unknown 10.x macOS (or
// "10" alone) gives "".
QString osDisplayName(const QString& name, const QString& version);

// Shows `text` in `label`, elided to the label's width times `widthFactor`:
// at the right when `side` is 1, at the left otherwise.
void setElidedLabelText(QLabel* label, const QString& text, float widthFactor, int side);
// The URL without its scheme (what follows the last "://") and without one
// final "/".
QString stripUrlScheme(const QString& url);
// Removes every item of `layout`, deleting their widgets and clearing nested
// layouts first.
void clearLayout(QLayout* layout);

}  // namespace shell
