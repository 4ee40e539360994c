// What the account page decides about its input without a widget: the
// password strength, the patterns of the user name and the e-mail address,
// the time zones offered and what a registration error reply marks. The page
// shows the results; tests call these directly.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

namespace account {

// How many of the four classes the password holds: a lower-case letter, an
// upper-case letter (of any script), an ASCII digit, one of the 29 signs
// ! @ # $ % ^ & * ( ) _ - + = | [ ] { } ' " ; . , > ? / ~ `.
int passwordClassCount(const QString& password);
// The strength bar's fill: a quarter per class.
double passwordStrength(int classCount);
// Red with no class, green with all four, blended in between.
QColor passwordStrengthColor(double strength);
// Eight UTF-16 units or more and at least three classes.
bool passwordAccepted(const QString& password);

// Whole-input patterns for QRegularExpressionValidator, case-insensitive.
// The e-mail's last label takes two letters or more.
QString userNamePattern();
QString emailPattern();

// The zones offered, in the given order: every identifier but those that
// start with "Etc" or "UTC", read as Latin-1.
QStringList timeZoneChoices(const QList<QByteArray>& availableIds);
// The row of `systemId` in `choices` (exact); 0 when it is not offered.
int timeZoneRow(const QStringList& choices, const QString& systemId);

// What a registration refused with `errorKey` shows.
struct RegisterError {
    enum class Field { none, name, email, password, confirm };
    Field field = Field::none;
    // Translation key of the message; empty: nothing is shown.
    QString messageKey;
    // The message goes to the overlay's message panel, not under a field.
    bool overlay = false;
};
RegisterError registerError(const QString& errorKey);

}  // namespace account
