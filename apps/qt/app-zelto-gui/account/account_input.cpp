/*
 * Decides what the registration form does with its input, as free functions that keep no state
 * beyond constant tables. The password functions build on each other: the class count gives the
 * strength, the strength gives the colour, and the same count decides acceptance. The time zone
 * pair belongs together as well, since a row is only meaningful in the list that timeZoneChoices()
 * returned.
 */
#include "account/account_input.h"

#include <QHash>
#include <QRegularExpression>

#include "shell/display_helpers.h"
#include "shell/style/palette.h"

namespace account {
namespace {

bool contains(const QRegularExpression& pattern, const QString& text) {
    return pattern.match(text).hasMatch();
}

}  // namespace

int passwordClassCount(const QString& password) {
    // Static, so each pattern is built once and not on every call. \p{Ll} and \p{Lu} match by
    // Unicode category, while the digit class is spelled out to stay ASCII.
    static const QRegularExpression lower(QStringLiteral("\\p{Ll}"));
    static const QRegularExpression upper(QStringLiteral("\\p{Lu}"));
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    static const QRegularExpression sign(QStringLiteral(R"([!@#$%^&*()_\-+=|\[\]{}'";.,>?/~`])"));
    int count = 0;
    for (const QRegularExpression* pattern : {&lower, &upper, &digit, &sign}) {
        // A class counts once however often it occurs: "aaaa1111" has two classes, "Passw0rd" has
        // three.
        count += contains(*pattern, password) ? 1 : 0;
    }
    return count;
}

double passwordStrength(int classCount) {
    return 0.25 * classCount;
}

QColor passwordStrengthColor(double strength) {
    // The blend expects 0 to 1, which passwordStrength() yields for counts from 0 to 4; three
    // classes give 0.75.
    return shell::blendColors(shell::colorRed, shell::colorLime, strength);
}

bool passwordAccepted(const QString& password) {
    // Both conditions must hold: "Passw0rd" passes with 8 units and three classes, "Pass0rd" fails
    // on length, "password" on its single class.
    return password.size() >= 8 && passwordClassCount(password) >= 3;
}

QString userNamePattern() {
    return QStringLiteral("\\b[A-Z0-9_]{1,15}\\b");
}

QString emailPattern() {
    return QStringLiteral("\\b[A-Z0-9._%+-]+@[A-Z0-9.-]+\\.[A-Z]{2,}\\b");
}

QStringList timeZoneChoices(const QList<QByteArray>& availableIds) {
    QStringList choices;
    for (const QByteArray& id : availableIds) {
        if (id.startsWith("Etc") || id.startsWith("UTC")) {
            continue;
        }
        choices.append(QString::fromLatin1(id));
    }
    return choices;
}

int timeZoneRow(const QStringList& choices, const QString& systemId) {
    const qsizetype row = choices.indexOf(systemId);
    // indexOf() gives -1 for an unknown zone. An empty list also yields 0, although it has no such
    // row.
    return row < 0 ? 0 : static_cast<int>(row);
}

RegisterError registerError(const QString& errorKey) {
    using Field = RegisterError::Field;
    static const QHash<QString, RegisterError> errors = {
        {QStringLiteral("saveindb"),
         {Field::none, QStringLiteral("WebServiceRegisterError"), true}},
        {QStringLiteral("register_off"),
         {Field::none, QStringLiteral("WebServiceRegisterClosed"), true}},
        {QStringLiteral("bad_username"),
         {Field::name, QStringLiteral("WebServiceRegisterErrorUsername"), false}},
        {QStringLiteral("duplicate_username"),
         {Field::name, QStringLiteral("WebServiceRegisterUsernameAlreadyExist"), false}},
        {QStringLiteral("bad_email"),
         {Field::email, QStringLiteral("WebServiceRegisterErrorEmail"), false}},
        {QStringLiteral("duplicate_email"),
         {Field::email, QStringLiteral("WebServiceRegisterErrorEmailAlreadyExist"), false}},
        {QStringLiteral("bad_password"),
         {Field::password, QStringLiteral("WebServiceRegisterErrorPassword"), false}},
        {QStringLiteral("weak_password"),
         {Field::password, QStringLiteral("WebServiceRegisterErrorPasswordWeak"), false}},
        {QStringLiteral("mismatching_passwords"),
         {Field::confirm, QStringLiteral("WebServiceRegisterErrorPasswordVerify"), false}},
        {QStringLiteral("bad_timezone"),
         {Field::none, QStringLiteral("WebServiceRegisterErrorTimezone"), true}},
    };
    // An unknown key gives a default RegisterError: no field, an empty message key and no overlay.
    return errors.value(errorKey);
}

}  // namespace account
