// The settings page's spacing and language list without widgets.
#include "account/settings_choices.h"

#include <gtest/gtest.h>

namespace {

// The four values fit 10 - 3 * n / 4 in integer division. For 431 that is 1293 / 4 = 323, so -313;
// for 1 it is 3 / 4 = 0, so 10.
TEST(SettingsChoices, RadioSpacingRoundsTowardZero) {
    EXPECT_EQ(account::radioSpacing(431), -313);
    EXPECT_EQ(account::radioSpacing(0), 10);
    EXPECT_EQ(account::radioSpacing(1), 10);
    EXPECT_EQ(account::radioSpacing(-3), 12);  // -9 / 4 is -2
}

// Names compare by UTF-16 code unit, not by locale: "Türk" starts at U+0054, "Íslenska" at U+00CD,
// "Česky" at U+010C. The two codes named "Português" tie, and the code then puts br before pt.
TEST(SettingsChoices, LanguagesSortByCodeUnitsThenCode) {
    const QHash<QString, QString> names = {
        {"tr", "Türk"},    {"is", "Íslenska"}, {"cs", "Česky"},     {"el", "Ελληνικά"},
        {"de", "Deutsch"}, {"zh", "中文"},     {"pt", "Português"}, {"br", "Português"},
    };
    const std::vector<std::pair<QString, QString>> entries =
        account::languageEntries({"zh", "tr", "xx", "pt", "is", "el", "de", "cs", "br"}, names);
    QStringList codes;
    for (const auto& entry : entries) {
        codes.append(entry.second);
    }
    // A code without a name sorts first; accented capitals after "Türk".
    EXPECT_EQ(codes, (QStringList{"xx", "de", "br", "pt", "tr", "is", "cs", "el", "zh"}));
    EXPECT_EQ(entries.front().first, "");
}

TEST(SettingsChoices, AnEntryStandsForTheFirstCodeOfItsName) {
    const QHash<QString, QString> names = {
        {"pt", "Português"}, {"br", "Português"}, {"fr", "Français"}};
    const QStringList codes = {"fr", "pt", "br"};
    // The order of codes decides here: pt stands before br in the list, although the sorted
    // entries put br first.
    EXPECT_EQ(account::languageCodeFor("Português", codes, names), "pt");
    EXPECT_EQ(account::languageCodeFor("Français", codes, names), "fr");
    EXPECT_EQ(account::languageCodeFor("Automatic", codes, names), "");
    // The match is case-sensitive, and a name that isn't found gives an empty code.
    EXPECT_EQ(account::languageCodeFor("français", codes, names), "");
}

}  // namespace
