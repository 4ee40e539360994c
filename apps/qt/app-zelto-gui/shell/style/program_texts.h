// Names the program uses for itself and its files, and the fill markers of
// its SVG templates.
#pragma once

#include <QString>

namespace shell {

// The local socket that keeps the program single-instance.
inline const QString singleInstanceServerName = QStringLiteral("zelto-single-instance-app");
// The organisation: the data folder sits under a folder of this name.
inline const QString organisationName = QStringLiteral("zelto");
// File names in the data folder, and the older ones migrated at start-up.
inline const QString settingsDbFileName = QStringLiteral("settings.db");
inline const QString appVersionFileName = QStringLiteral("app.version");
inline const QString userDbFileName = QStringLiteral("zelto_user.db");
inline const QString versionFileName = QStringLiteral("zelto_version.txt");

// The program's SVG pictures are templates: the parts drawn with one of these
// fills (fill="#FFF", fill="#FFA") are recoloured by replacing the attribute
// text before rendering.
inline const QString svgFillMarker = QStringLiteral("#FFF");
inline const QString svgFillMarkerAlt = QStringLiteral("#FFA");

}  // namespace shell
