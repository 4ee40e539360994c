/*
 * Works out radio spacing and maps language codes to names and back, keeping no state.
 */
#include "account/settings_choices.h"

#include <algorithm>

namespace account {

int radioSpacing(int boxWidth) {
    // A width of 13 gives 10 - 9 = 1, 14 gives 0, and from 15 upwards the spacing is negative.
    return 10 - (3 * boxWidth) / 4;
}

std::vector<std::pair<QString, QString>> languageEntries(const QStringList& codes,
                                                         const QHash<QString, QString>& names) {
    std::vector<std::pair<QString, QString>> entries;
    entries.reserve(static_cast<std::size_t>(codes.size()));
    for (const QString& code : codes) {
        entries.emplace_back(names.value(code), code);
    }
    // QString's operator< compares UTF-16 code units, without locale.
    std::sort(entries.begin(), entries.end());
    return entries;
}

QString languageCodeFor(const QString& name, const QStringList& codes,
                        const QHash<QString, QString>& names) {
    for (const QString& code : codes) {
        // An unnamed code counts as having an empty name, so an empty `name` finds the first such
        // code.
        if (names.value(code) == name) {
            return code;
        }
    }
    return {};
}

}  // namespace account
