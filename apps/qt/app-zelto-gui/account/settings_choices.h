// The settings page's arithmetic and lists without widgets: the radio rows'
// spacing, the language entries in their order and the code an entry stands
// for.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace account {

// The radio spacing for a group box `boxWidth` pixels wide:
// 10 - (3 * boxWidth) / 4, integer division.
int radioSpacing(int boxWidth);

// (native name, code) for each of `codes`, sorted by name then code, both
// compared code unit by code unit. A code without a name gets an empty one.
std::vector<std::pair<QString, QString>> languageEntries(const QStringList& codes,
                                                         const QHash<QString, QString>& names);

// The first of `codes` whose name is exactly `name`; empty when none is
// (the "Automatic" entry).
QString languageCodeFor(const QString& name, const QStringList& codes,
                        const QHash<QString, QString>& names);

}  // namespace account
