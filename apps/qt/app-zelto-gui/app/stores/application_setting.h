// app::ApplicationSetting: what the interface derives from settings and the
// installation: the languages with a translation file, the chosen language,
// the display unit of throughputs with its factor, and the default test type.
// Pages show a throughput (kb/s) times unitFactor() followed by unitName().
// GUI thread only.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace app {

class ApplicationSetting : public QObject {
    Q_OBJECT

public:
    // Translation of a key, as the main window looks it up.
    using Translator = std::function<QString(const QString& key)>;

    // Fills the language names and unit factors and reads the translation
    // files of `translationsDir` (the program's folder + "/translations" when
    // empty). The translator defaults to the key itself.
    explicit ApplicationSetting(QObject* parent = nullptr, const QString& translationsDir = {},
                                Translator translator = {});

    // Files "zeltoGui_*.qm" of the translations folder and their codes.
    void loadTranslationFiles();
    // The interface language: "en"; the system locale's language when a file
    // exists for it; the stored "Lang" when a file exists for it. The caller
    // hands the result to the main window's translation loading.
    QString loadLanguage(const QString& storedLang, const QString& systemLocaleName = QString());

    // "kbps" 0, "kiops" 1, "Mbps" 2, "Miops" 3 (exact); other texts change nothing.
    void setUnit(const QString& unit);
    int unitIndex() const { return unitIndex_; }
    QString unitName() const;
    // The unit's factor divided by 1000 ("Miops": 0.000000953674).
    double unitFactor() const;

    // An empty type is ignored.
    void setStartType(const QString& type);
    QString startType() const { return startType_; }

    const QStringList& languages() const { return languages_; }
    const QHash<QString, QString>& languageNames() const { return languageNames_; }
    // Codes of languageNames in their table order.
    static const QStringList& languageCodes();
    const QString& language() const { return language_; }
    const QStringList& translationFiles() const { return translationFiles_; }
    const QStringList& unitNames() const { return unitNames_; }

    void setTranslator(Translator translator);

public slots:
    // Rebuilds the translated unit names; connect it to the main window's
    // updateLanguage signal.
    void translate();

private:
    QStringList languages_;
    QHash<QString, QString> languageNames_;
    QString language_;
    int unitIndex_ = 2;
    QStringList unitNames_;
    std::vector<double> unitFactors_;
    QStringList translationFiles_;
    QString startType_ = QStringLiteral("Full");
    QString translationsDir_;
    Translator translator_;
};

}  // namespace app
