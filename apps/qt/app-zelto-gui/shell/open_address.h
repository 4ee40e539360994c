// Opening a web address that came from the web service (a hoster's page, a
// share link) in the desktop's browser. Only http and https addresses are
// handed to the desktop: anything else (file:, javascript:, a local program's
// scheme) could run or open something on the user's machine.
#pragma once

#include <QString>

namespace shell {

// The address read in Qt's tolerant mode is valid and its scheme is http or
// https (any case).
bool isWebAddress(const QString& address);

// Opens `address` with QDesktopServices::openUrl when isWebAddress holds;
// otherwise logs it and does nothing. True when the address was handed over
// (whether the desktop managed to open it is not reported).
bool openWebAddress(const QString& address);

}  // namespace shell
