#include "results/results_full_form.h"

#include <QByteArray>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QMetaObject>
#include <QWidget>

#include "shell/design_font.h"
#include "shell/form_child.h"
#include "shell/svg_view.h"

namespace Ui {
// Named: a unity batch shares the anonymous namespace with the other forms.
namespace summary_form {

constexpr int kCardTop = 421;
constexpr int kCardWidth = 191;
constexpr int kCardHeight = 127;
constexpr Qt::Alignment kLeftBottom = Qt::AlignLeft | Qt::AlignBottom;
constexpr Qt::Alignment kLeftMiddle = Qt::AlignLeft | Qt::AlignVCenter;

QLabel* summaryLabel(QWidget* zone, const QByteArray& name, QRect geometry, int pointSize,
                     Qt::Alignment alignment) {
    return shell::formLabel(zone, name.constData(), geometry, shell::designFont(pointSize),
                            {.alignment = alignment});
}

// A card's zone with its picture (lowest) and its glyph, `entity` being the
// icon font's code point as an HTML entity.
QWidget* cardZone(QWidget* view, const char* name, int x, const char* pictureName, SVG*& picture,
                  const char* logoName, const char* entity, QLabel*& logo) {
    auto* zone = shell::formChild<QWidget>(view, name, {x, kCardTop, kCardWidth, kCardHeight});
    picture = shell::formChild<SVG>(zone, pictureName, {0, 0, kCardWidth, kCardHeight});
    logo = summaryLabel(zone, logoName, {2, 3, 50, 50}, 35, Qt::AlignCenter);
    logo->setTextFormat(Qt::RichText);
    logo->setText(QString::fromLatin1(entity));
    return zone;
}

// A speed card's texts, named "TXT_results" + `kind` + their role: the unit
// and the big number at the bottom, the title, the first secondary line.
void speedLabels(QWidget* zone, const QByteArray& kind, const QByteArray& firstRole,
                 QRect unitPlace, QRect peakPlace, QLabel*& unit, QLabel*& peak, QLabel*& title,
                 QLabel*& firstLine) {
    const QByteArray name = "TXT_results" + kind;
    unit = summaryLabel(zone, name + "PeakUnit", unitPlace, 15, kLeftBottom);
    peak = summaryLabel(zone, name + "Peak", peakPlace, 30, kLeftBottom);
    // A figure fitted to its label keeps a blank of the unit's text before it.
    peak->setContentsMargins(0, 0,
                             QFontMetrics(unit->font()).horizontalAdvance(QLatin1Char(' ')) + 1, 0);
    title = summaryLabel(zone, name + "Title", {55, 21, 131, 20}, 14, kLeftMiddle);
    firstLine = summaryLabel(zone, name + firstRole, {55, 42, 131, 20}, 11, kLeftMiddle);
}

// A rate card's texts: the rate centred at the bottom, a title that may
// wrap, the explanation.
void rateLabels(QWidget* zone, const QByteArray& kind, QLabel*& score, QLabel*& title,
                QLabel*& explain) {
    const QByteArray name = "TXT_results" + kind;
    score = summaryLabel(zone, name + "Score", {42, 80, 111, 41}, 27,
                         Qt::AlignHCenter | Qt::AlignBottom);
    title = summaryLabel(zone, name + "Title", {55, 21, 101, 51}, 14, Qt::AlignLeft | Qt::AlignTop);
    title->setWordWrap(true);
    explain = summaryLabel(zone, name + "Explain", {7, 70, 181, 20}, 10, Qt::AlignCenter);
}

}  // namespace summary_form

void ResultsFull::setupUi(QWidget* view) {
    using namespace summary_form;
    if (view->objectName().isEmpty()) {
        view->setObjectName("ResultsFull");
    }
    view->resize(1000, 550);
    view->setWindowTitle(QStringLiteral("Form"));

    const QRect rateUnit{140, 78, 51, 40};
    // The big number ends where its unit begins: a wide figure shrinks
    // rather than running under the unit.
    const QRect ratePeak{55, 70, 85, 51};
    ZONE_download =
        cardZone(view, "ZONE_download", 9, "GRAPH_background_download", GRAPH_background_download,
                 "LOGO_resultsDown", "&#xe070;", LOGO_resultsDown);
    speedLabels(ZONE_download, "Down", "Avg", rateUnit, ratePeak, TXT_resultsDownPeakUnit,
                TXT_resultsDownPeak, TXT_resultsDownTitle, TXT_resultsDownAvg);
    ZONE_upload = cardZone(view, "ZONE_upload", 206, "GRAPH_background_upload",
                           GRAPH_background_upload, "LOGO_resultsUp", "&#xe06d;", LOGO_resultsUp);
    speedLabels(ZONE_upload, "Up", "Avg", rateUnit, ratePeak, TXT_resultsUpPeakUnit,
                TXT_resultsUpPeak, TXT_resultsUpTitle, TXT_resultsUpAvg);
    ZONE_latency =
        cardZone(view, "ZONE_latency", 403, "GRAPH_background_latency", GRAPH_background_latency,
                 "LOGO_resultsLat", "&#xe06f;", LOGO_resultsLat);
    speedLabels(ZONE_latency, "Lat", "Jitt", {120, 78, 61, 40}, {55, 70, 65, 51},
                TXT_resultsLatPeakUnit, TXT_resultsLatPeak, TXT_resultsLatTitle,
                TXT_resultsLatJitt);
    TXT_resultsLatMin =
        summaryLabel(ZONE_latency, "TXT_resultsLatMin", {55, 60, 131, 20}, 11, kLeftMiddle);

    ZONE_browse =
        cardZone(view, "ZONE_browse", 600, "GRAPH_background_browse", GRAPH_background_browse,
                 "LOGO_resultsBrowse", "&#xe002;", LOGO_resultsBrowse);
    rateLabels(ZONE_browse, "Browse", TXT_resultsBrowseScore, TXT_resultsBrowseTitle,
               TXT_resultsBrowseExplain);
    ZONE_stream =
        cardZone(view, "ZONE_stream", 799, "GRAPH_background_stream", GRAPH_background_stream,
                 "LOGO_resultsStream", "&#xe016;", LOGO_resultsStream);
    rateLabels(ZONE_stream, "Stream", TXT_resultsStreamScore, TXT_resultsStreamTitle,
               TXT_resultsStreamExplain);

    QMetaObject::connectSlotsByName(view);
}

}  // namespace Ui
