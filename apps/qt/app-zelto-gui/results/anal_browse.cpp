/*
 * Shows one browsing result as up to five graded rows, an average card and a legend. The
 * constructor builds the widget tree, then sets fonts, neutral styles, panels and the translated
 * fixed texts. setBrowse later converts the engine's samples into plain row data and hands them to
 * the shared helpers in results, which grade, colour and hide. The neutral styles have to come
 * first, because those helpers replace the style of single labels with a grade colour.
 */
#include "results/anal_browse.h"

#include <QLabel>
#include <array>

#include "app/window/main_window.h"
#include "results/anal_browse_form.h"
#include "results/anal_grades.h"
#include "results/anal_parts.h"
#include "shell/display_helpers.h"
#include "shell/progress_bar.h"
#include "shell/style/app_fonts.h"
#include "shell/style/style_sheets.h"
#include "shell/svg_view.h"

AnalBrowse::AnalBrowse(QWidget* parent, app::MainWindow* mainWindow)
    : QWidget(parent), ui(std::make_unique<Ui::AnalBrowse>()), mainWindow(mainWindow) {
    Ui::AnalBrowse& f = *ui;
    f.setupUi(this);

    const QFont regular = shell::AppFonts::instance()->regular();
    for (QLabel* text : {f.TXT_resultsBrowse_Title_perf, f.TXT_resultsBrowse_GlobalTitle,
                         f.TXT_resultsBrowse_GlobalPerf, f.TXT_resultsBrowse_GlobalInfo,
                         f.TXT_resultsBrowse_info}) {
        shell::AppFonts::applyFont(text, regular, 0);
    }
    for (const auto& row : {f.addresses(), f.rates()}) {
        for (QLabel* text : row) {
            shell::AppFonts::applyFont(text, regular, 0);
        }
    }
    // The logo's text is a private-use character, U+E002, which ordinary text fonts do not define,
    // so it needs the icon font instead of the regular one.
    shell::AppFonts::applyFont(f.LOGO_resultsBrowse, shell::AppFonts::instance()->icons(), 0);

    // Reaches the labels that are immediate children of this view and no deeper ones. The average
    // label gets its grade colour over this in setBrowse.
    for (QLabel* label : findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        label->setStyleSheet(shell::styleTextDark);
    }
    for (ProgressBar* bar : f.bars()) {
        bar->setStyleSheet(QStringLiteral("background-color:#EEE"));
    }

    results::loadPanels(f.GRAPH_ZWRT, f.GRAPH_ZWRB);
    translate();
}

AnalBrowse::~AnalBrowse() = default;

void AnalBrowse::translate() {
    const Ui::AnalBrowse& f = *ui;
    const auto tr = [this](const char* key) { return mainWindow->translateKey(key); };
    f.TXT_resultsBrowse_Title_perf->setText(tr("BrowsePerfTitle"));
    f.TXT_resultsBrowse_GlobalTitle->setText(tr("BrowseTitle"));
    f.TXT_resultsBrowse_GlobalInfo->setText(tr("ExplainRating"));
    f.TXT_resultsBrowse_info->setText(results::gradeLegend(
        tr("ExplainBrowseResultsPercentRange"),
        {tr("ExplainBrowseResultsRangePoor"), tr("ExplainBrowseResultsRangeAverage"),
         tr("ExplainBrowseResultsRangeGreat")}));
}

void AnalBrowse::setBrowse(const zelto::TestBrowse& browse, bool disabled) {
    const std::vector<zelto::TestBrowseSample> samples = browse.samples();
    if (samples.empty()) {
        return;
    }
    const Ui::AnalBrowse& f = *ui;
    std::vector<results::RateSample> pages;
    // Converts each sample, even beyond the fifth; fillRateRows cuts the list to the rows there
    // are.
    for (const zelto::TestBrowseSample& sample : samples) {
        pages.push_back({shell::stripUrlScheme(QString::fromStdString(sample.url())),
                         sample.performanceRate(), results::sampleFailed(sample.status())});
    }
    const auto addresses = f.addresses();
    const auto rates = f.rates();
    const auto bars = f.bars();
    std::array<results::RateRow, 5> rows{};
    // Index i has to mean the same row in all three arrays, or a page's address would stand beside
    // another page's rate.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i] = {addresses[i], rates[i], bars[i]};
    }
    const QString na = mainWindow->translateKey("na");
    // The average comes from the test itself and is not computed from the rows, so it need not
    // equal the mean of the five rates on view.
    results::showGradedAverage(f.TXT_resultsBrowse_GlobalPerf, f.GRAPH_resultsBrowse,
                               browse.performanceRateAverage(), disabled, na);
    results::fillRateRows(rows, pages, disabled, na, mainWindow->translateKey("Failed"));
}
