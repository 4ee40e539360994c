// The token file: data folder + "token" (0600), one line, the state text
// scrambled with tokenScrambler(), then a line feed. The state text is five
// fields joined by ":#:":
//   "T" (authenticate before using a token) or "F"
//   expiry, milliseconds since the epoch
//   safety interval, seconds
//   retry interval, seconds
//   the token
// Every write replaces the whole file.
#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace app {

struct TokenState {
    bool reauthenticate = true;
    qint64 expiry = 0;          // ms since the epoch
    qint64 safetyInterval = 0;  // s
    qint64 retryInterval = 0;   // s
    QString token;

    QString toText() const;
    // A stored state needs five fields or more; fewer mean none.
    static std::optional<TokenState> parse(const QString& text);
};

// The file's text, unscrambled; empty when it is missing, empty or does not
// unscramble.
QString readTokenText(const QString& path);
// Writes the scrambled text; false when the file could not be written.
bool writeTokenText(const QString& path, const QString& text);

}  // namespace app
