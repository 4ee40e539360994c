/*
 * Converts the token state to and from its separator-joined text, and moves that text between
 * memory and disk through tokenScrambler(). The file functions know nothing of the fields, and the
 * state functions nothing of the file, so a caller combines readTokenText with parse, and toText
 * with writeTokenText.
 */
#include "app/auth/token_file.h"

#include <QFile>
#include <QStringList>

#include "app/auth/string_scrambler.h"
#include "app/data_folders/app_paths.h"

namespace app {
namespace {

const QString kSeparator = QStringLiteral(":#:");

}  // namespace

QString TokenState::toText() const {
    return QStringList{reauthenticate ? QStringLiteral("T") : QStringLiteral("F"),
                       QString::number(expiry), QString::number(safetyInterval),
                       QString::number(retryInterval), token}
        .join(kSeparator);
}

std::optional<TokenState> TokenState::parse(const QString& text) {
    const QStringList fields = text.split(kSeparator);
    if (fields.size() < 5) {
        return std::nullopt;
    }
    TokenState state;
    // Any value but "F" means authenticate first, so a damaged flag falls on the cautious side.
    // Numbers that do not parse become 0.
    state.reauthenticate = fields[0] != QLatin1String("F");
    state.expiry = fields[1].toLongLong();
    state.safetyInterval = fields[2].toLongLong();
    state.retryInterval = fields[3].toLongLong();
    state.token = fields[4];
    return state;
}

QString readTokenText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return tokenScrambler().unscrambleText(QString::fromLatin1(file.readAll()));
}

bool writeTokenText(const QString& path, const QString& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    // Done before the write, so the token text goes into a file whose access is already
    // restricted.
    restrictToOwner(path);
    const QByteArray line = tokenScrambler().scrambleText(text).toLatin1() + '\n';
    return file.write(line) == line.size();
}

}  // namespace app
