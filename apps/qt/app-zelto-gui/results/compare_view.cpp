/*
 * Fills the comparison tab with provider statistics and records, or with a message when part of
 * them is missing. The constructor sets fonts, colours and neutral texts; fill then does the work
 * for one test type. It calls prepareTexts first, because that sets unitText and, for speed,
 * speedFactor, which the rows and records read when they word their figures. One scale passes from
 * the local list to the national one, so the local rows must be drawn before the national totals
 * are gathered.
 */
#include "results/compare_view.h"

#include <QDateTime>
#include <QFont>
#include <QLabel>
#include <initializer_list>

#include "app/controller/application_controller.h"
#include "app/stores/application_setting.h"
#include "app/window/main_window.h"
#include "results/compare_figures.h"
#include "shell/display_helpers.h"
#include "shell/fitted_text.h"
#include "shell/progress_bar.h"
#include "shell/style/app_fonts.h"
#include "shell/style/palette.h"
#include "shell/style/program_texts.h"
#include "shell/style/style_sheets.h"
#include "shell/svg_view.h"

// Named: a unity batch shares the anonymous namespace with the other views.
namespace compare_view {

// Works on a copy of the label's font, so the family set earlier stays and only the size changes.
void setPixelSize(QLabel* label, int pixels) {
    QFont font = label->font();
    font.setPixelSize(pixels);
    label->setFont(font);
}

// The result is in the computer's local time zone, the default of fromSecsSinceEpoch, which takes
// a signed 64-bit number.
QDateTime localTime(quint64 secondsSinceEpoch) {
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(secondsSinceEpoch));
}

// One line of the rate legend: the range in its colour, then its level.
QString legendLine(const QColor& color, const QString& range, const QString& level) {
    return QStringLiteral("<font color='") + shell::colorToHexText(color) + QStringLiteral("'>") +
           range + QStringLiteral("</font> : ") + level + QStringLiteral("<br/>");
}

QString paragraph(const QString& inner) {
    return QStringLiteral("<p style=\"line-height:90%\">") + inner + QStringLiteral("</p>");
}

}  // namespace compare_view

Compare::Compare(QWidget* parent, app::MainWindow* mainWindow)
    : QWidget(parent), ui(std::make_unique<Ui::Compare>()), mainWindow(mainWindow) {
    Ui::Compare& f = *ui;
    f.setupUi(this);

    shell::AppFonts* fonts = shell::AppFonts::instance();
    QList<QLabel*> regular = {f.TXT_loc_desc,   f.TXT_nat_desc,   f.TXT_loc_title,
                              f.TXT_nat_title,  f.TXT_desc_stats, f.TXT_loc_record,
                              f.TXT_nat_record, f.TXT_score_full, f.TXT_results_info};
    QList<QLabel*> dark = {f.TXT_loc_desc, f.TXT_nat_desc, f.TXT_loc_title, f.TXT_nat_title,
                           f.TXT_desc_stats};
    for (const auto& rows : {f.locRows(), f.natRows()}) {
        for (const Ui::Compare::Row& row : rows) {
            regular << row.value << row.name;
            dark << row.value << row.name;
        }
    }
    for (QLabel* label : regular) {
        shell::AppFonts::applyFont(label, fonts->regular(), 0);
    }
    for (QLabel* logo : {f.LOGO_loc, f.LOGO_nat}) {
        shell::AppFonts::applyFont(logo, fonts->icons(), 0);
    }
    for (QLabel* label : dark) {
        label->setStyleSheet(shell::styleTextDark);
    }
    for (QLabel* label :
         {f.TXT_loc_record, f.TXT_nat_record, f.LOGO_loc, f.LOGO_nat, f.TXT_score_full}) {
        label->setStyleSheet(shell::styleTextBlue);
    }
    // This label also carries the message of showNotEnoughData, so it goes above its siblings in
    // the form.
    f.TXT_desc_stats->raise();

    const QStringList whiteFill{QStringLiteral("fill=\"#FFFFFF\"")};
    const QStringList plainFill{QStringLiteral("fill=\"") + shell::svgFillMarker +
                                QStringLiteral("\"")};
    f.GRAPH_ZWRT->load(QStringLiteral("ZWRT"), whiteFill, plainFill, true);
    f.GRAPH_ZWRB->load(QStringLiteral("ZWRB"), whiteFill, plainFill, true);

    // No test type is known yet: None gives the titles and medals but leaves the unit and the
    // speed factor at their defaults.
    prepareTexts(app::PageCode::None);
}

Compare::~Compare() = default;

QString Compare::translate(const char* key) const {
    return mainWindow->translateKey(QString::fromLatin1(key));
}

// Puts the labels back to their starting state before it sets anything for the type, so it can run
// from the constructor and again from fill. Types without a percentage legend leave early, with
// the legend label already cleared.
void Compare::prepareTexts(app::PageCode testType) {
    const Ui::Compare& f = *ui;
    // Undoes the centred 14-pixel look that showNotEnoughData gives this label.
    f.TXT_desc_stats->setAlignment(Qt::AlignBottom);
    compare_view::setPixelSize(f.TXT_desc_stats, 10);
    f.TXT_desc_stats->clear();

    f.TXT_loc_title->setText(translate("DescLocal"));
    f.TXT_nat_title->setText(translate("DescNational"));
    // A code point from Unicode's private use area: it depends on the icon font that the
    // constructor gave both labels.
    const QString medal(QChar(0xE00E));
    f.LOGO_loc->setText(medal);
    f.LOGO_nat->setText(medal);
    f.TXT_results_info->clear();

    switch (testType) {
        case app::PageCode::Speed: {
            // The unit the user chose, as for the test's own figure above.
            const app::ApplicationSetting& settings = *mainWindow->controller()->appSettings;
            unitText = settings.unitName();
            speedFactor = settings.unitFactor() * 1000;
            break;
        }
        case app::PageCode::Browse:
        case app::PageCode::Streaming:
            unitText = QStringLiteral("%");
            break;
        case app::PageCode::FullResults:
            unitText = QStringLiteral("zeltoPoints");
            break;
        case app::PageCode::LastTestType:
            unitText.clear();
            break;
        default:
            break;
    }
    if (testType != app::PageCode::Browse && testType != app::PageCode::Streaming) {
        return;
    }

    const bool browse = testType == app::PageCode::Browse;
    const QString range = shell::htmlToPlainText(translate(
        browse ? "ExplainBrowseResultsPercentRange" : "ExplainStreamResultsPercentRange"));
    struct Level {
        const char* browseKey;
        const char* streamKey;
        const char* from;
        const char* to;
        QColor color;
    };
    QString legend;
    // Neighbouring levels share a bound, so 50% ends the first range and begins the second. The
    // table only words the legend; no rate is sorted into a level here.
    for (const Level& level :
         {Level{"ExplainBrowseResultsRangePoor", "ExplainStreamResultsRangePoor", "0%", "50%",
                shell::colorRed},
          Level{"ExplainBrowseResultsRangeAverage", "ExplainStreamResultsRangeAverage", "50%",
                "75%", shell::colorOrange},
          Level{"ExplainBrowseResultsRangeGreat", "ExplainStreamResultsRangeGreat", "75%", "100%",
                shell::colorLime}}) {
        // Both bounds go into arg in one call, so Qt replaces the placeholders in a single pass
        // and never searches the inserted bounds for placeholders. The first line gets 0% and 50%
        // in red, followed by the word for that level.
        legend += compare_view::legendLine(
            level.color, QString(range).arg(QLatin1String(level.from), QLatin1String(level.to)),
            shell::htmlToPlainText(translate(browse ? level.browseKey : level.streamKey)));
    }
    f.TXT_results_info->setText(legend);
}

// Has to run after prepareTexts, which would otherwise set the label back to 10 pixels and clear
// the message.
void Compare::showNotEnoughData() {
    const Ui::Compare& f = *ui;
    f.ZONE_loc->hide();
    f.ZONE_nat->hide();
    f.TXT_desc_stats->setAlignment(Qt::AlignCenter);
    compare_view::setPixelSize(f.TXT_desc_stats, 14);
    f.TXT_desc_stats->setText(translate("CompareNotEnoughData"));
}

void Compare::fill(app::PageCode testType, const std::vector<zelto::TestResultStat>& localStats,
                   const std::vector<zelto::TestResultStat>& countryStats,
                   const std::optional<zelto::TestResultRecord>& countryRecord,
                   const std::optional<zelto::TestResultRecord>& localRecord,
                   const QString& valueText) {
    const Ui::Compare& f = *ui;
    prepareTexts(testType);
    f.TXT_score_full->clear();
    // One missing part is enough to drop the whole comparison. This check also lets the two
    // records be dereferenced further down without another test.
    if (localStats.empty() || countryStats.empty() || !countryRecord || !localRecord ||
        testType == app::PageCode::None) {
        showNotEnoughData();
        return;
    }

    f.ZONE_loc->show();
    f.ZONE_nat->show();
    if (!valueText.isEmpty()) {
        f.TXT_score_full->setText(translate("YourTest") + QStringLiteral(" : <b>") + valueText +
                                  QStringLiteral("</b>"));
    }

    // One scale for both areas: the local bars are relative to the largest
    // local figure, the national ones to the largest of both lists.
    float scale = 0;
    const results::AreaTotals local = results::gatherTotals(testType, localStats, scale);
    // fillRows takes the scale by value, so these rows keep the local maximum even if the next
    // call raises it. With a best local figure of 80 and a best national one of 100, the local
    // bars are measured against 80 and the national ones against 100; with a national best of 60,
    // both use 80.
    fillRows(testType, localStats, f.locRows(), scale);
    const results::AreaTotals national = results::gatherTotals(testType, countryStats, scale);
    fillRows(testType, countryStats, f.natRows(), scale);

    showDescription(f.TXT_loc_desc, local.tests, local.lastUpdate);
    showDescription(f.TXT_nat_desc, national.tests, national.lastUpdate);
    showRecord(f.TXT_loc_record, testType, *localRecord);
    showRecord(f.TXT_nat_record, testType, *countryRecord);
}

// Pairs statistics and widgets by index and walks all the widgets, so that spare rows get hidden.
// Three statistics fill rows 0 to 2 and hide rows 3 and 4; a sixth statistic would have no row. A
// hidden row is not shown again here, which relies on the view being filled once.
void Compare::fillRows(app::PageCode testType, const std::vector<zelto::TestResultStat>& rows,
                       const std::array<Ui::Compare::Row, 5>& widgets, float scale) {
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        const Ui::Compare::Row& row = widgets[i];
        if (i >= rows.size() || rows[i].isp().empty()) {
            row.zone->hide();
            continue;
        }
        const zelto::TestResultStat& stat = rows[i];
        row.name->setText(QString::fromStdString(stat.isp()));
        row.bar->fitToWidget(shell::colorFromHexText(QString::fromStdString(stat.ispColor())));
        const std::optional<double> figure = results::compareFigure(testType, stat);
        // A provider without a figure for this test keeps its name and coloured bar, but its value
        // and bar length are not set.
        if (!figure) {
            continue;
        }
        shell::setFittedText(row.value, results::compareFigureText(testType, *figure, speedFactor) +
                                            QStringLiteral(" ") + unitText);
        if (const std::optional<double> fraction = results::barFraction(*figure, scale)) {
            row.bar->setPourcent(*fraction, true);
        }
    }
}

void Compare::showDescription(QLabel* label, quint32 tests, quint64 lastUpdate) {
    if (tests == 0) {
        label->setAlignment(Qt::AlignVCenter);
        label->setText(translate("CompareNotEnoughData"));
        return;
    }
    const QDateTime updated = compare_view::localTime(lastUpdate);
    label->setAlignment(Qt::AlignTop);
    // The %1 in the key is part of the key's name; the number goes into the placeholder of the
    // translated text. arg runs before the pieces are joined, so it cannot touch the date.
    label->setText(translate(tests == 1 ? "CardTest_%1" : "CardTests_%1").arg(tests) +
                   QStringLiteral(" - ") + updated.date().toString(translate("DateFormat")) +
                   QStringLiteral(" ") + updated.time().toString(QStringLiteral("HH:mm:ss")));
}

void Compare::showRecord(QLabel* label, app::PageCode testType,
                         const zelto::TestResultRecord& record) {
    // A time of zero is taken as no record; formatted, it would show up as a date around the start
    // of 1970.
    if (record.lastUpdate() == 0) {
        shell::setElidedLabelText(label, compare_view::paragraph(translate("CompareNotEnoughData")),
                                  2.5f, 1);
        return;
    }
    const QDateTime updated = compare_view::localTime(record.lastUpdate());
    // The provider's name comes from the web service: its plain text, escaped
    // again so that nothing in it is taken for markup by the rich label.
    const QString holder =
        shell::htmlToPlainText(QString::fromStdString(record.isp())).toHtmlEscaped();
    // The first line holds the month and the value, the second the exact time and the holder. The
    // hours run from 00 to 23 because the format has no AM or PM mark.
    label->setText(compare_view::paragraph(
        shell::htmlToPlainText(translate("Record")) + QStringLiteral(" (") +
        updated.toString(QStringLiteral("MMM yyyy")) + QStringLiteral(") : <b>") +
        results::compareFigureText(testType, record.value(), speedFactor) + QStringLiteral(" ") +
        unitText + QStringLiteral("</b> <br/>") +
        updated.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + QStringLiteral(" - <b>") +
        holder + QStringLiteral("</b>")));
}
