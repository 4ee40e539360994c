/*
 * Builds one row of the history list from a stored test result and handles opening, closing and
 * ticking it. The constructor lays out the form, sets fonts, styles and translated titles, and
 * only then fills in the figures, since filling replaces some of those styles and titles according
 * to the test type. Many values the result lacks leave the form's placeholder in place. Later,
 * clicks and map markers are passed on to the page, which reports back through setOpened and
 * setVisited. The flags opened_, current_ and stripe_ together decide the background of the row.
 */
#include "history/cell_history.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <initializer_list>

#include "history/cell_history_form.h"
#include "history/cell_history_texts.h"
#include "history/page_history.h"
#include "results/anal_grades.h"
#include "shell/display_helpers.h"
#include "shell/fitted_text.h"
#include "shell/style/app_fonts.h"
#include "shell/style/palette.h"
#include "shell/style/style_sheets.h"
#include "shell/svg_view.h"
#include "shell/translated_key.h"

using shell::AppFonts;

namespace {

const QString kCellRight = QStringLiteral("right");
// Starts with a semicolon because it is appended to another style string. It cancels the border
// set on ZONE_browseDetails and ZONE_streamDetails, which would otherwise show on their children
// too, as a sheet without a selector also applies to descendants.
const QString kCellTableBorder = QStringLiteral(";border:0px;");

QString cellWhiteRowStyle() {
    return shell::styleBackgroundWhite + shell::styleTextDark;
}

// setStyleSheet replaces a widget's whole sheet, so when two calls name the same widget the later
// one wins. The fill methods rely on this to override what applyStyles has set.
void cellStyleAll(std::initializer_list<QWidget*> widgets, const QString& style) {
    for (QWidget* widget : widgets) {
        widget->setStyleSheet(style);
    }
}

void cellClearTexts(std::initializer_list<QLabel*> labels) {
    for (QLabel* label : labels) {
        label->clear();
    }
}

// The speed card with its outline in `color`: the fill is written in upper
// case in the picture, so the card itself stays white.
void cellSpeedCard(SVG* view, const QColor& color) {
    const QString name = shell::colorToHexText(color);
    view->load(QStringLiteral("ZLRx5"),
               {QStringLiteral("fill=\"#ffffff\""), QStringLiteral("stroke=\"#000000\"")},
               {QStringLiteral("fill=\"%1\"").arg(name), QStringLiteral("stroke=\"%1\"").arg(name)},
               true);
}

// The rating card with its corner and bottom bar in `color`.
void cellRatingCard(SVG* view, const QColor& color) {
    const QString name = shell::colorToHexText(color);
    view->load(QStringLiteral("ZLSRx5"),
               {QStringLiteral("fill=\"#B5B5B5\""), QStringLiteral("stroke=\"#000000\"")},
               {QStringLiteral("fill=\"%1\"").arg(name), QStringLiteral("stroke=\"%1\"").arg(name)},
               true);
}

// One colour, chosen from the average, goes to both the card and the figure, so the two cannot
// disagree. Pass the card and the label of the same block.
void cellShowRating(SVG* card, QLabel* value, double average) {
    const QColor color = history::ratingColor(average);
    cellRatingCard(card, color);
    value->setStyleSheet(QStringLiteral("color:") + shell::colorToHexText(color));
    value->setText(shell::formatDecimals(average, 2, true, kCellRight) + QStringLiteral("%"));
}

}  // namespace

// The result is copied into result_, so the entry does not depend on the caller's object
// afterwards. The page becomes the Qt parent; the item and the window are only pointed at and are
// not deleted here.
CellHistory::CellHistory(PageHistory* page, app::MainWindow* window,
                         const zelto::TestResult& result, bool stripe, QListWidgetItem* item)
    : QWidget(page),
      form_(std::make_unique<Ui::CellHistory>()),
      window_(window),
      page_(page),
      stripe_(stripe),
      result_(result),
      item_(item) {
    form_->setupUi(this);
    applyFonts();

    Ui::CellHistory& ui = *form_;
    // The connection type at the start of the test picks the icon and its caption. Types other
    // than Ethernet and Mobile fall into the default branch and are shown as Wifi.
    switch (result_.networkStart().type()) {
        case zelto::NetworkInterfaceType::Ethernet:
            ui.LOGO_typeCellHistory->setText(QStringLiteral("&#xe009;"));
            ui.TXT_type->setText(translate(QStringLiteral("Ethernet")));
            break;
        case zelto::NetworkInterfaceType::Mobile:
            ui.LOGO_typeCellHistory->setText(QStringLiteral("&#xe041;"));
            ui.TXT_type->setText(translate(QStringLiteral("Mobile")));
            break;
        default:
            ui.LOGO_typeCellHistory->setText(QStringLiteral("&#xe022;"));
            ui.TXT_type->setText(translate(QStringLiteral("Wifi")));
            break;
    }
    applyStyles();
    // clicked carries the button's checked state, which becomes comeFromMap. The button is not
    // checkable, so a click passes false and openIt may close the entry.
    connect(ui.BUTTON_history_open, &QPushButton::clicked, this, &CellHistory::openIt);
    connect(ui.BOX_selected, &QCheckBox::stateChanged, this, &CellHistory::checkIt);
    // setupUi leaves the button below ZONE_history, where the summary row would cover it. Raised
    // here, it takes the clicks on the row, while its width of 585 leaves the right end with the
    // check box reachable.
    ui.BUTTON_history_open->raise();
    applyStripe();
    // Must run before fill: fillBrowse renames the stream block and other fill methods clear
    // titles, and a later retranslate would bring the general titles back.
    retranslate();
    fill();
}

// Defined here because the header only forward-declares Ui::CellHistory, and unique_ptr needs the
// complete type to delete the form.
CellHistory::~CellHistory() = default;

QString CellHistory::translate(const QString& key) const {
    return shell::translatedKey(window_, key);
}

void CellHistory::applyFonts() {
    const Ui::CellHistory& ui = *form_;
    const AppFonts* fonts = AppFonts::instance();
    // The icon labels need the icon font, because their texts are private character codes without
    // a shape in ordinary fonts. The loop below gives the regular font to the other labels,
    // telling them apart by the LOGO_ prefix of the object name, so a new icon label needs both
    // that prefix and a place in this list.
    for (QLabel* icon : {ui.LOGO_typeCellHistory, ui.LOGO_full_down, ui.LOGO_full_up,
                         ui.LOGO_full_lat, ui.LOGO_full_browse, ui.LOGO_full_stream}) {
        AppFonts::applyFont(icon, fonts->icons(), 0);
    }
    for (QLabel* label : findChildren<QLabel*>()) {
        if (!label->objectName().startsWith(QLatin1String("LOGO_"))) {
            AppFonts::applyFont(label, fonts->regular(), 0);
        }
    }
}

// Sets the colours shared by all test types, as if each block had something to show. The fill
// methods then grey out or recolour what does not fit the type, so this has to run before fill.
void CellHistory::applyStyles() {
    const Ui::CellHistory& ui = *form_;
    cellStyleAll({ui.TXT_title_isp, ui.TXT_title_coos, ui.TXT_title_server, ui.TXT_title_techno,
                  ui.TXT_title_address},
                 shell::styleTextGrey);
    cellStyleAll({ui.TXT_isp_bis, ui.TXT_coos, ui.TXT_server, ui.TXT_techno, ui.TXT_address},
                 shell::styleTextDark);
    ui.ZONE_details->setStyleSheet(shell::styleLightBlock);
    ui.BUTTON_history_open->setStyleSheet(shell::styleButtonLink);
    ui.ZONE_full->setStyleSheet(shell::styleTransparent);
    cellStyleAll({ui.LOGO_full_down, ui.TXT_title_full_down}, shell::styleTextBlue);
    cellStyleAll({ui.LOGO_full_up, ui.TXT_title_full_up}, shell::styleTextLime);
    cellStyleAll({ui.LOGO_full_lat, ui.TXT_title_full_lat, ui.LOGO_full_browse, ui.LOGO_full_stream,
                  ui.TXT_title_full_browse, ui.TXT_title_full_stream},
                 shell::styleTextDark);
    cellStyleAll(
        {ui.TXT_title_full_down_avg, ui.TXT_title_full_down_peak, ui.TXT_title_full_up_avg,
         ui.TXT_title_full_up_peak, ui.TXT_title_full_lat_avg, ui.TXT_title_full_lat_peak,
         ui.TXT_title_full_lat_gig, ui.TXT_explain_full_browse, ui.TXT_explain_full_stream},
        shell::styleTextGrey);
    cellStyleAll({ui.TXT_value_full_down_avg, ui.TXT_value_full_down_peak, ui.TXT_value_full_up_avg,
                  ui.TXT_value_full_up_peak, ui.TXT_value_full_lat_avg, ui.TXT_value_full_lat_peak,
                  ui.TXT_value_full_lat_gig},
                 shell::styleTextDark);
    cellStyleAll({ui.TXT_value_full_browse, ui.TXT_value_full_stream}, shell::styleTextGrey);
    cellStyleAll({ui.TXT_title_browseDetails_url, ui.TXT_title_browseDetails_time,
                  ui.TXT_title_browseDetails_perf, ui.TXT_title_streamDetails_quality,
                  ui.TXT_title_streamDetails_initial, ui.TXT_title_streamDetails_buff,
                  ui.TXT_title_streamDetails_perf},
                 shell::styleTextGrey + kCellTableBorder);
    // Odd rows are pale blue and even rows light, so the rows of each table alternate. A new table
    // row needs an entry in one of these two lists to keep the pattern.
    cellStyleAll({ui.ZONE_browseDetails_1, ui.ZONE_browseDetails_3, ui.ZONE_browseDetails_5,
                  ui.ZONE_streamDetails_1, ui.ZONE_streamDetails_3},
                 shell::stylePaleBlueBlock + kCellTableBorder);
    cellStyleAll({ui.ZONE_browseDetails_2, ui.ZONE_browseDetails_4, ui.ZONE_streamDetails_2},
                 shell::styleLightBlock + kCellTableBorder);
    cellStyleAll({ui.ZONE_browseDetails, ui.ZONE_streamDetails},
                 QStringLiteral("border: 1px solid white"));
}

void CellHistory::retranslate() {
    const Ui::CellHistory& ui = *form_;
    const QString colon = QStringLiteral(":");
    ui.TXT_title_isp->setText(translate(QStringLiteral("Isp")) + colon);
    ui.TXT_title_coos->setText(translate(QStringLiteral("Coos")));
    ui.TXT_title_server->setText(translate(QStringLiteral("Server")));
    ui.TXT_title_techno->setText(translate(QStringLiteral("Techno")));
    ui.TXT_title_address->setText(translate(QStringLiteral("Address")));
    ui.TXT_title_full_down->setText(translate(QStringLiteral("Download")));
    ui.TXT_title_full_up->setText(translate(QStringLiteral("Upload")));
    ui.TXT_title_full_lat->setText(translate(QStringLiteral("Latency")));
    ui.TXT_title_full_browse->setText(translate(QStringLiteral("Browse")));
    ui.TXT_title_full_stream->setText(translate(QStringLiteral("Stream")));
    const QString average = translate(QStringLiteral("Avg")) + colon;
    for (QLabel* label :
         {ui.TXT_title_full_down_avg, ui.TXT_title_full_up_avg, ui.TXT_title_full_lat_avg}) {
        label->setText(average);
    }
    const QString peak = translate(QStringLiteral("Peak")) + colon;
    ui.TXT_title_full_down_peak->setText(peak);
    ui.TXT_title_full_up_peak->setText(peak);
    // The latency block reuses the label slots of the speed blocks: its "peak" slot carries the
    // minimum and its "gig" slot the jitter. fillSpeedBlocks puts the values into the same slots,
    // so the two methods must change together.
    ui.TXT_title_full_lat_peak->setText(translate(QStringLiteral("Min")) + colon);
    ui.TXT_title_full_lat_gig->setText(translate(QStringLiteral("Jit")) + colon);
    const QString rating = translate(QStringLiteral("ExplainRating"));
    shell::setFittedText(ui.TXT_explain_full_browse, rating);
    shell::setFittedText(ui.TXT_explain_full_stream, rating);
    ui.TXT_title_browseDetails_url->setText(
        translate(QStringLiteral("BrowseTestLabelBrowsedUrls")));
    ui.TXT_title_browseDetails_time->setText(translate(QStringLiteral("Duration")));
    const QString perform = translate(QStringLiteral("Perform"));
    ui.TXT_title_browseDetails_perf->setText(perform);
    ui.TXT_title_streamDetails_perf->setText(perform);
    ui.TXT_title_streamDetails_quality->setText(
        translate(QStringLiteral("StreamTestLabelQuality")));
    ui.TXT_title_streamDetails_initial->setText(translate(QStringLiteral("PreLoadingTimeAbb")));
    ui.TXT_title_streamDetails_buff->setText(translate(QStringLiteral("LoadingTimeAbb")));
}

// The start is counted in seconds since the epoch and shown in local time. The translation of
// DateFormat is itself used as a date pattern, so it must be one that QDateTime understands. With
// dd/MM/yyyy, a start of 0 in the UTC zone and a space as separator, the text is 01/01/1970
// 00:00:00.
QString CellHistory::dateText(const QString& separator) const {
    const QDateTime start = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(result_.dateStart()));
    return start.toString(translate(QStringLiteral("DateFormat"))) + separator +
           start.toString(QStringLiteral("HH:mm:ss"));
}

// The summary and the details are filled for every type, even one without a case here. The type's
// own method comes between them and decides which tables and blocks are visible.
void CellHistory::fill() {
    fillSummary();
    switch (result_.config().type()) {
        case zelto::TestType::Browse:
            fillBrowse();
            break;
        case zelto::TestType::Streaming:
            fillStream();
            break;
        case zelto::TestType::Full:
            fillFull();
            break;
        case zelto::TestType::Speed:
            fillSpeed();
            break;
        default:
            break;
    }
    fillDetails();
}

void CellHistory::fillSummary() {
    const Ui::CellHistory& ui = *form_;
    if (const auto ip = result_.networkStart().ipV4()) {
        ui.TXT_isp->setText(QString::fromStdString(ip->ispName()));
    }
    ui.TXT_date->setText(dateText(QStringLiteral("\n")));

    const QString mbps = translate(QStringLiteral("Mbps"));
    switch (result_.config().type()) {
        case zelto::TestType::Full:
        case zelto::TestType::Speed: {
            // A missing direction counts as 0, so the text has two lines in any case, download
            // above upload. The peaks are shown here, whereas the opened blocks show peaks and
            // averages.
            double down = 0;
            double up = 0;
            if (const auto speed = result_.speed()) {
                if (const auto download = speed->download()) {
                    down = download->peak();
                }
                if (const auto upload = speed->upload()) {
                    up = upload->peak();
                }
            }
            ui.TXT_res->setText(history::megabitsText(down, mbps) + QStringLiteral("\n") +
                                history::megabitsText(up, mbps));
            break;
        }
        case zelto::TestType::Browse:
        case zelto::TestType::Streaming: {
            // A result without the part of its type keeps the placeholder.
            const QString value = history::markerValue(result_, mbps);
            if (!value.isEmpty()) {
                ui.TXT_res->setText(value);
            }
            break;
        }
        default:
            break;
    }
}

// Browse and stream results: the speed blocks and the other rating block
// have nothing to show.
void CellHistory::greyMissingBlocks() {
    // Both fillBrowse and fillStream put their rating into the stream block, so that block is left
    // alone and the browse block is emptied. The speed cards keep the form's picture, because only
    // fillSpeedBlocks colours them.
    const Ui::CellHistory& ui = *form_;
    ui.ZONE_resBrowse->setStyleSheet(shell::styleBackgroundLightGrey);
    cellStyleAll({ui.TXT_title_full_down, ui.TXT_title_full_up, ui.TXT_title_full_lat},
                 shell::styleTextGrey);
    cellClearTexts({ui.LOGO_full_browse, ui.TXT_title_full_browse, ui.TXT_explain_full_browse,
                    ui.TXT_value_full_browse});
    cellStyleAll({ui.LOGO_full_down, ui.LOGO_full_up, ui.LOGO_full_lat}, shell::styleTextGrey);
}

QLabel* CellHistory::tableLabel(QWidget* table, const char* stem, int row) const {
    // The object name is the only link between a sample and its label: stem "TXT_browse_url_" and
    // row 2 look for TXT_browse_url_2. findChild searches all levels below the table, so the label
    // may sit inside a row widget.
    return table->findChild<QLabel*>(QLatin1String(stem) + QString::number(row));
}

void CellHistory::fillBrowse() {
    const Ui::CellHistory& ui = *form_;
    ui.ZONE_browseDetails->show();
    ui.ZONE_streamDetails->hide();
    ui.TXT_latOrScore->clear();
    ui.ZONE_latOrScore->hide();
    // The stream block shows the browsing rating.
    ui.TXT_title_full_stream->setText(translate(QStringLiteral("Browse")));
    ui.LOGO_full_stream->setText(QStringLiteral("&#xe002;"));
    if (const auto browse = result_.browse()) {
        const QString ms = QStringLiteral(" ") + translate(QStringLiteral("ms"));
        // Rows are numbered from 1, like the object names. After the loop, row is the first number
        // without a sample, which is where hideRowsFrom starts.
        int row = 1;
        for (const zelto::TestBrowseSample& sample : browse->samples()) {
            // The table has a fixed number of rows, so samples beyond it are left out. The counter
            // then stops at browseRows + 1 and no filled row gets hidden.
            if (row > Ui::CellHistory::browseRows) {
                break;
            }
            QWidget* table = ui.ZONE_browseDetails;
            if (QLabel* url = tableLabel(table, "TXT_browse_url_", row)) {
                url->setText(QString::fromStdString(sample.url()));
            }
            const bool failed = results::sampleFailed(sample.status());
            if (QLabel* time = tableLabel(table, "TXT_browse_time_", row)) {
                // A page that did not load has no loading time to show.
                time->setText(failed ? translate(QStringLiteral("Failed"))
                                     : QString::number(sample.loadingTime()) + ms);
                // Only a failed page changes the style, so the time labels of the other rows keep
                // the look they inherit from the row.
                if (failed) {
                    time->setStyleSheet(shell::styleTextRed);
                }
            }
            if (QLabel* perf = tableLabel(table, "TXT_browse_perf_", row)) {
                perf->setText(shell::formatDecimals(sample.performanceRate(), 2, true, kCellRight) +
                              QStringLiteral("%"));
            }
            ++row;
        }
        // The average comes from the result and is not worked out from the rows on screen, so
        // samples left out of the table do not alter it here.
        cellShowRating(ui.BACK_full_stream, ui.TXT_value_full_stream,
                       browse->performanceRateAverage());
        // With three samples row ends at 4, so ZONE_browseDetails_4 and ZONE_browseDetails_5 are
        // hidden. Without a browse part this is skipped and the table keeps the form's texts.
        hideRowsFrom(ui.ZONE_browseDetails, "ZONE_browseDetails_", row);
    }
    greyMissingBlocks();
}

void CellHistory::hideRowsFrom(QWidget* table, const char* stem, int first) const {
    // A row without its page would keep the form's placeholders.
    for (int n = first;; ++n) {
        // The end of the table is found by the first number that has no widget, so row names must
        // be numbered without gaps. A missing number would leave the rows after it visible. When
        // the table is full, the first lookup already finds nothing and nothing is hidden.
        QWidget* row = table->findChild<QWidget*>(QLatin1String(stem) + QString::number(n));
        if (row == nullptr) {
            return;
        }
        row->hide();
    }
}

// Works like fillBrowse on the other table, but the stream block keeps the title and icon it
// already has, and no row is marked as failed. The summary zone for latency or score is hidden
// because such a result shows neither there.
void CellHistory::fillStream() {
    const Ui::CellHistory& ui = *form_;
    ui.ZONE_browseDetails->hide();
    ui.ZONE_streamDetails->show();
    ui.TXT_latOrScore->clear();
    ui.ZONE_latOrScore->hide();
    if (const auto stream = result_.stream()) {
        const QString ms = QStringLiteral(" ") + translate(QStringLiteral("ms"));
        int row = 1;
        for (const zelto::TestStreamSample& sample : stream->samples()) {
            if (row > Ui::CellHistory::streamRows) {
                break;
            }
            QWidget* table = ui.ZONE_streamDetails;
            if (QLabel* quality = tableLabel(table, "TXT_stream_quality_", row)) {
                // The resolution is a plain number and the suffix is added here: 720 becomes 720p.
                quality->setText(QString::number(sample.resolution()) + QStringLiteral("p"));
            }
            if (QLabel* initial = tableLabel(table, "TXT_stream_initial_", row)) {
                initial->setText(QString::number(sample.loadingTime()) + ms);
            }
            if (QLabel* buffering = tableLabel(table, "TXT_stream_buff_", row)) {
                buffering->setText(QString::number(sample.bufferingTime()) + ms);
            }
            if (QLabel* perf = tableLabel(table, "TXT_stream_perf_", row)) {
                perf->setText(shell::formatDecimals(sample.performanceRate(), 2, true, kCellRight) +
                              QStringLiteral("%"));
            }
            ++row;
        }
        cellShowRating(ui.BACK_full_stream, ui.TXT_value_full_stream,
                       stream->performanceRateAverage());
        hideRowsFrom(ui.ZONE_streamDetails, "ZONE_streamDetails_", row);
    }
    greyMissingBlocks();
}

// A full test has all five blocks in use but no tables, so both tables are hidden and the summary
// row shows the score. If the streaming or the browsing part is missing, its block keeps the card
// and text of the form.
void CellHistory::fillFull() {
    const Ui::CellHistory& ui = *form_;
    ui.ZONE_browseDetails->hide();
    ui.ZONE_streamDetails->hide();
    ui.TXT_latOrScore->setText(QString::number(result_.score()) + QStringLiteral(" zeltoPoints"));
    ui.ZONE_latOrScore->show();
    if (const auto stream = result_.stream()) {
        cellShowRating(ui.BACK_full_stream, ui.TXT_value_full_stream,
                       stream->performanceRateAverage());
    }
    if (const auto browse = result_.browse()) {
        cellShowRating(ui.BACK_full_browse, ui.TXT_value_full_browse,
                       browse->performanceRateAverage());
    }
    ui.TXT_title_full_down->setStyleSheet(shell::styleTextBlue);
    ui.TXT_title_full_up->setStyleSheet(shell::styleTextLime);
    ui.TXT_title_full_lat->setStyleSheet(shell::styleTextDark);
    fillSpeedBlocks();
}

void CellHistory::fillSpeed() {
    const Ui::CellHistory& ui = *form_;
    ui.ZONE_browseDetails->hide();
    ui.ZONE_streamDetails->hide();
    // A result without a speed or latency part leaves the label as the form made it, yet the zone
    // is still shown below.
    if (const auto speed = result_.speed()) {
        if (const auto latency = speed->latency()) {
            ui.TXT_latOrScore->setText(
                shell::formatFixedWidth(latency->average(), 3, true, kCellRight) +
                QStringLiteral(" ") + translate(QStringLiteral("ms")));
        }
    }
    ui.ZONE_latOrScore->show();
    cellStyleAll({ui.ZONE_resBrowse, ui.ZONE_resStream}, shell::styleBackgroundLightGrey);
    ui.TXT_title_full_down->setStyleSheet(shell::styleTextBlue);
    ui.TXT_title_full_up->setStyleSheet(shell::styleTextLime);
    ui.TXT_title_full_lat->setStyleSheet(shell::styleTextDark);
    // A speed test has no ratings, so the icons, titles and values of both rating blocks are
    // emptied and only their grey areas remain. This works because retranslate has already run and
    // does not write the titles again.
    cellClearTexts({ui.LOGO_full_browse, ui.LOGO_full_stream, ui.TXT_title_full_stream,
                    ui.TXT_title_full_browse, ui.TXT_explain_full_browse,
                    ui.TXT_explain_full_stream, ui.TXT_value_full_browse,
                    ui.TXT_value_full_stream});
    fillSpeedBlocks();
}

void CellHistory::fillSpeedBlocks() {
    const Ui::CellHistory& ui = *form_;
    // The cards are coloured before the check for a speed part, so a full or speed result without
    // one still gets coloured outlines around the placeholder values.
    cellSpeedCard(ui.BACK_full_down, shell::colorBlue);
    cellSpeedCard(ui.BACK_full_up, shell::colorLime);
    cellSpeedCard(ui.BACK_full_lat, shell::colorDark);
    const auto speed = result_.speed();
    if (!speed) {
        return;
    }
    const QString mbps = translate(QStringLiteral("Mbps"));
    // The lambda holds mbps by reference, which is fine as long as it is used only inside this
    // method. setFittedText is used because the value labels have a small fixed width.
    const auto megabits = [&mbps](QLabel* label, double bitsPerSecond) {
        shell::setFittedText(label, history::megabitsText(bitsPerSecond, mbps));
    };
    if (const auto download = speed->download()) {
        // The average leaves out the slow start, the ramp-up at the beginning of a TCP transfer,
        // which would pull the figure down. The peak is shown beside it unchanged.
        megabits(ui.TXT_value_full_down_avg, download->averageExcludingSlowStart());
        megabits(ui.TXT_value_full_down_peak, download->peak());
    }
    if (const auto upload = speed->upload()) {
        megabits(ui.TXT_value_full_up_avg, upload->averageExcludingSlowStart());
        megabits(ui.TXT_value_full_up_peak, upload->peak());
    }
    if (const auto latency = speed->latency()) {
        const QString ms = QStringLiteral(" ") + translate(QStringLiteral("ms"));
        const auto milliseconds = [&ms](QLabel* label, double value) {
            shell::setFittedText(label, shell::formatFixedWidth(value, 4, true, kCellRight) + ms);
        };
        milliseconds(ui.TXT_value_full_lat_avg, latency->average());
        milliseconds(ui.TXT_value_full_lat_peak, latency->minimum());
        milliseconds(ui.TXT_value_full_lat_gig, latency->jitter());
    }
}

void CellHistory::fillDetails() {
    const Ui::CellHistory& ui = *form_;
    const zelto::TestType type = result_.config().type();
    // Browse and streaming results have no test server to name, so the whole zone goes. For the
    // other types the zone stays and is merely emptied when the speed part is missing.
    if (type == zelto::TestType::Browse || type == zelto::TestType::Streaming) {
        ui.ZONE_server->hide();
    }
    // The provider appears twice, here in the details and in the summary row. An empty technology
    // is shown as Unknown, but without an IPv4 record both labels keep their placeholders.
    if (const auto ip = result_.networkStart().ipV4()) {
        ui.TXT_isp_bis->setText(QString::fromStdString(ip->ispName()));
        const QString technology = QString::fromStdString(ip->technology());
        ui.TXT_techno->setText(technology.isEmpty() ? translate(QStringLiteral("Unknown"))
                                                    : technology);
    }
    // Without any location the coordinates keep their placeholder.
    if (const auto place = location()) {
        ui.TXT_coos->setText(history::coordinatesText(place->latitude(), place->longitude()));
    }
    if (const auto speed = result_.speed()) {
        ui.TXT_server->setText(QString::fromStdString(speed->pool().name()));
    } else {
        ui.TXT_server->clear();
    }
    if (const QString address = history::addressText(result_); !address.isEmpty()) {
        shell::setElidedLabelText(ui.TXT_address, address, 1.8f, 1);
    }
}

// The two flags give three states: closed has both false, current has both true, and visited has
// opened_ true with current_ false. This is the only place that sets either flag to true.
void CellHistory::setOpened() {
    opened_ = true;
    current_ = true;
    form_->LINE_cellHistory->hide();
    form_->ZONE_history->setStyleSheet(shell::styleBlueBlock);
}

// opened_ stays true on purpose, as the entry is still unfolded. It also makes applyStripe leave
// the pale blue background alone.
void CellHistory::setVisited() {
    current_ = false;
    form_->ZONE_history->setStyleSheet(shell::stylePaleBlueBlock);
}

void CellHistory::setStripe(bool stripe) {
    // Stored even while the entry is open, although applyStripe does nothing then. When openIt
    // closes the entry, the stripe that is valid by then gets painted.
    stripe_ = stripe;
    applyStripe();
}

void CellHistory::applyStripe() {
    if (opened_) {
        return;
    }
    form_->ZONE_history->setStyleSheet(stripe_ ? shell::styleLightBlock : cellWhiteRowStyle());
}

void CellHistory::setChecked(bool on) {
    // Set before the box, because a change of state emits stateChanged and runs checkIt, which
    // tells the page to refresh its delete controls. If the box already has the wanted state, no
    // signal comes and the page is not told.
    checked_ = on;
    form_->BOX_selected->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

std::uint64_t CellHistory::resultId() const {
    return result_.resultId();
}

std::optional<zelto::Location> CellHistory::location() const {
    return history::resultLocation(result_);
}

// The fields keep their positions even when one is empty: a result without a figure yields a text
// that begins with the separator. The date is joined to the time with a space here, not the line
// break of the summary row.
QString CellHistory::markerText() const {
    const QString separator = QStringLiteral("#");
    return history::markerValue(result_, translate(QStringLiteral("Mbps"))) + separator +
           shell::networkTypeName(static_cast<int>(result_.networkStart().type())) + separator +
           dateText(QStringLiteral(" ")) + separator + QString::number(resultId());
}

void CellHistory::openFromMap() {
    // Calls the page directly instead of going through the click logic of openIt, so a marker
    // click on the current entry does not close it.
    page_->openCell(item_, this);
    page_->scrollToItem(item_);
    page_->scrollToItem(item_);
}

void CellHistory::openIt(bool comeFromMap) {
    // Only the current entry closes on a click. A visited one has current_ false, so a click on it
    // goes on to openCell and makes it current again instead of folding it.
    if (current_ && !comeFromMap) {
        opened_ = false;
        current_ = false;
        form_->LINE_cellHistory->show();
        page_->closeCell(item_);
        // Needs opened_ to be false already, since applyStripe returns at once for an opened entry
        // and the blue background would stay.
        applyStripe();
        return;
    }
    // The flags are not set here; that is left to setOpened. Opening comes before scrolling so
    // that the list scrolls to the item at its new height.
    page_->openCell(item_, this);
    page_->scrollToItem(item_);
}

void CellHistory::checkIt(int val) {
    // Qt sends the state as a number: 0 is unchecked, 1 partly checked and 2 checked. Only 2
    // counts as ticked. The flag is updated before the page refreshes, so the page can read the
    // new value through isChecked.
    checked_ = val == Qt::Checked;
    page_->refreshDeleteControls();
}
