/*
 * Maps a country code to its picture: " FR " gives ":/src/flags/flag_fr.png".
 */
#include "shell/flag_picture.h"

namespace shell {

QString flagPicturePath(const QString& countryCode) {
    return QStringLiteral(":/src/flags/flag_") + countryCode.trimmed().toLower() +
           QStringLiteral(".png");
}

}  // namespace shell
