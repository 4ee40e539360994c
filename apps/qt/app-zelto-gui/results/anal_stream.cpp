/*
 * Dresses the streaming analysis's widget tree and fills it from one test. The constructor does
 * everything that does not depend on a result: it builds the form, then sets colours, fonts,
 * pictures and translated texts. setStream later turns the samples into rate rows and hands them,
 * with the average, to the shared result helpers.
 */
#include "results/anal_stream.h"

#include <QLabel>
#include <array>

#include "app/window/main_window.h"
#include "results/anal_grades.h"
#include "results/anal_parts.h"
#include "results/anal_stream_form.h"
#include "shell/display_helpers.h"
#include "shell/progress_bar.h"
#include "shell/style/app_fonts.h"
#include "shell/style/style_sheets.h"
#include "shell/svg_view.h"

AnalStream::AnalStream(QWidget* parent, app::MainWindow* mainWindow)
    : QWidget(parent), ui(std::make_unique<Ui::AnalStream>()), mainWindow(mainWindow) {
    Ui::AnalStream& f = *ui;
    f.setupUi(this);

    f.TXT_resultsStream_GlobalPerf->setStyleSheet(shell::styleTextGrey);
    f.TXT_resultsStream_GlobalInfo->setStyleSheet(shell::styleTextGrey);
    for (QLabel* dark : {f.LOGO_resultsStream, f.TXT_resultsStream_info,
                         f.TXT_resultsStream_Title_perf, f.TXT_resultsStream_GlobalTitle}) {
        dark->setStyleSheet(shell::styleTextDark);
    }
    for (const auto& row : {f.resolutions(), f.rates()}) {
        for (QLabel* dark : row) {
            dark->setStyleSheet(shell::styleTextDark);
        }
    }

    shell::AppFonts::applyFont(f.LOGO_resultsStream, shell::AppFonts::instance()->icons(), 0);
    const QFont regular = shell::AppFonts::instance()->regular();
    // The logo is left out because it has just been given the icon font, which its glyph needs; a
    // text font would replace it. Only direct children are searched, so labels nested deeper would
    // keep their font.
    for (QLabel* label : findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (label != f.LOGO_resultsStream) {
            shell::AppFonts::applyFont(label, regular, 0);
        }
    }
    for (ProgressBar* bar : f.bars()) {
        bar->setStyleSheet(QStringLiteral("background-color:#EEE"));
    }

    f.GRAPH_resultsStream->load(QStringLiteral("ZSR"), {}, {}, true);
    results::loadPanels(f.GRAPH_ZWRT, f.GRAPH_ZWRB);
    setTexts();
}

// Defined here, where Ui::AnalStream is complete: the unique_ptr has to delete it, and the header
// only declares it.
AnalStream::~AnalStream() = default;

void AnalStream::setTexts() {
    const Ui::AnalStream& f = *ui;
    // Hides QObject::tr inside this method, so the keys below go through the main window's
    // translation.
    const auto tr = [this](const char* key) { return mainWindow->translateKey(key); };
    f.TXT_resultsStream_info->setText(results::gradeLegend(
        tr("ExplainStreamResultsPercentRange"),
        {tr("ExplainStreamResultsRangePoor"), tr("ExplainStreamResultsRangeAverage"),
         tr("ExplainStreamResultsRangeGreat")}));
    f.TXT_resultsStream_Title_perf->setText(tr("StreamPerfTitle"));
    f.TXT_resultsStream_GlobalTitle->setText(tr("StreamTitle"));
    f.TXT_resultsStream_GlobalInfo->setText(tr("ExplainRating"));
}

void AnalStream::setStream(const zelto::TestStream& stream, bool disabled) {
    const std::vector<zelto::TestStreamSample> samples = stream.samples();
    if (samples.empty()) {
        return;
    }
    const Ui::AnalStream& f = *ui;
    std::vector<results::RateSample> videos;
    for (const zelto::TestStreamSample& sample : samples) {
        // A resolution of 720 is shown as "720p".
        videos.push_back(
            {QString::number(sample.resolution()) + QStringLiteral("p"), sample.performanceRate()});
    }
    const auto resolutions = f.resolutions();
    const auto rates = f.rates();
    const auto bars = f.bars();
    std::array<results::RateRow, 3> rows{};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Pairing by index works because the form's three accessors list their widgets in the same
        // top-to-bottom order.
        rows[i] = {resolutions[i], rates[i], bars[i]};
    }
    // Both helpers get the same text and flag, so the badge and the rows treat a disabled test
    // alike.
    const QString na = mainWindow->translateKey("na");
    results::showGradedAverage(f.TXT_resultsStream_GlobalPerf, f.GRAPH_resultsStream,
                               stream.performanceRateAverage(), disabled, na);
    results::fillRateRows(rows, videos, disabled, na);
}
