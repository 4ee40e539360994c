/*
 * Prepares the language and unit choices the interface shows. The constructor fills the name table
 * and the factors, scans the translations folder and builds a first set of unit names.
 * loadLanguage then picks among the scanned codes, and setUnit stores an index that unitName and
 * unitFactor both use, so kUnits, unitNames_ and unitFactors_ have to keep one order. A new
 * translator changes no name already built; that takes a call of translate().
 */
#include "app/stores/application_setting.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <array>
#include <utility>

namespace app {
namespace {

struct LanguageName {
    const char* code;
    const char* name;
};

// Each language by the name the settings page shows, mostly in its own
// language and script.
constexpr std::array<LanguageName, 46> kLanguageNames{{
    {"af", "Afrikaans"},     {"az", "Azərbaycan"},
    {"bg", "Български"},     {"bn", "বাংলা"},
    {"bs_BA", "Босански"},   {"cs", "Česky"},
    {"da", "Dansk"},         {"de", "Deutsch"},
    {"el", "Ελληνικά"},      {"en", "English"},
    {"es", "Español"},       {"et", "Eesti"},
    {"fi", "Suomalainen"},   {"fr", "Français"},
    {"hi_IN", "हिन्दी"},      {"hr", "Hrvatski"},
    {"hu", "Magyar"},        {"id", "Bahasa Indonesia"},
    {"is_IS", "Íslenska"},   {"it", "Italiano"},
    {"ja", "日本語"},        {"km_KH", "ខ្មែរ"},
    {"lt", "Lietuvių"},      {"lv", "Latvietis"},
    {"mg", "Malagasy"},      {"ms", "Bahasa Melayu"},
    {"my", "မြန်မာ"},         {"nb", "Norwegian Bokmål"},
    {"ne", "नेपाली"},         {"nl", "Dutch"},
    {"pl", "Polski"},        {"pt", "Português"},
    {"ro", "Română"},        {"ru", "Русский"},
    {"sk", "Slovák"},        {"sl", "Slovenščina"},
    {"sq", "Shqip"},         {"sr", "Српски"},
    {"sv", "Svenska"},       {"ta_IN", "தமிழ்"},
    {"th", "ไทย"},           {"tr", "Türk"},
    {"uk", "Українська"},    {"vi", "Tiếng Việt"},
    {"zh_TW", "中國傳統的"}, {"zh_CN", "简体中文"},
}};

// The position is the unit's index, also into unitFactors_. A unit added here needs a factor at
// the same place.
const std::array<const char*, 4> kUnits{"kbps", "kiops", "Mbps", "Miops"};

}  // namespace

ApplicationSetting::ApplicationSetting(QObject* parent, const QString& translationsDir,
                                       Translator translator)
    : QObject(parent), translationsDir_(translationsDir), translator_(std::move(translator)) {
    for (const LanguageName& entry : kLanguageNames) {
        // The codes are plain ASCII, while the names hold UTF-8 and would be garbled by
        // fromLatin1.
        languageNames_.insert(QString::fromLatin1(entry.code), QString::fromUtf8(entry.name));
    }
    // Rounded decimals, not the exact binary ratios.
    unitFactors_ = {1.0, 0.976563, 0.001, 0.000953674};
    if (translationsDir_.isEmpty()) {
        // applicationDirPath() needs the application object, so that has to exist before this one.
        translationsDir_ = QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
    }
    loadTranslationFiles();
    // The untranslated names until a language is loaded: a unit is never shown empty.
    translate();
}

// Built from the table on the first call and kept, so the reference stays valid. The hash
// languageNames_ could not give this order.
const QStringList& ApplicationSetting::languageCodes() {
    static const QStringList codes = [] {
        QStringList list;
        for (const LanguageName& entry : kLanguageNames) {
            list.append(QString::fromLatin1(entry.code));
        }
        return list;
    }();
    return codes;
}

void ApplicationSetting::loadTranslationFiles() {
    translationFiles_ =
        QDir(translationsDir_).entryList({QStringLiteral("zeltoGui_*.qm")}, QDir::Files);
    languages_.clear();
    for (const QString& file : translationFiles_) {
        // "zeltoGui_zh_CN.qm" is cut at its first dot to "zeltoGui_zh_CN"; dropping the nine
        // characters of "zeltoGui_" leaves "zh_CN".
        languages_.append(file.section(QLatin1Char('.'), 0, 0).mid(9));
    }
}

QString ApplicationSetting::loadLanguage(const QString& storedLang,
                                         const QString& systemLocaleName) {
    // Set anew on each call, so an earlier choice does not linger. "en" is the one result that
    // needs no file.
    language_ = QStringLiteral("en");
    const QString locale = systemLocaleName.isEmpty() ? QLocale::system().name() : systemLocaleName;
    // "de_AT" becomes "de", which is then looked up among the scanned codes.
    const QString systemLanguage = locale.section(QLatin1Char('_'), 0, 0);
    if (languages_.contains(systemLanguage)) {
        language_ = systemLanguage;
    }
    // Tested last, so the stored choice wins over the locale; one whose file is gone leaves the
    // result above.
    if (!storedLang.isEmpty() && languages_.contains(storedLang)) {
        language_ = storedLang;
    }
    return language_;
}

void ApplicationSetting::translate() {
    unitNames_.clear();
    for (const char* unit : kUnits) {
        const QString key = QString::fromLatin1(unit);
        // Starts from the key, not from the last translation, so repeated language changes do not
        // build on each other. Calling an empty std::function would throw, hence the test.
        unitNames_.append(translator_ ? translator_(key) : key);
    }
}

void ApplicationSetting::setTranslator(Translator translator) {
    translator_ = std::move(translator);
}

void ApplicationSetting::setUnit(const QString& unit) {
    for (std::size_t i = 0; i < kUnits.size(); ++i) {
        if (unit == QLatin1String(kUnits[i])) {
            unitIndex_ = static_cast<int>(i);
            return;
        }
    }
}

QString ApplicationSetting::unitName() const {
    return unitNames_.value(unitIndex_);
}

double ApplicationSetting::unitFactor() const {
    // setUnit stores indexes 0 to 3 only, so at() finds its entry. For "Mbps" the result is 0.001
    // / 1000 = 0.000001, which turns 50000000 into 50.
    return unitFactors_.at(static_cast<std::size_t>(unitIndex_)) / 1000.0;
}

void ApplicationSetting::setStartType(const QString& type) {
    if (!type.isEmpty()) {
        startType_ = type;
    }
}

}  // namespace app
