// ResultsFull: the summary of a finished full test, five cards along the
// bottom of the page area: download and upload (peak in the display unit,
// average below), latency (minimum, jitter and average in ms), browsing and
// streaming (the average performance rate, coloured by its grade). Filling
// it also hands the live test's TCP figures to the result page shown with it.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <memory>

#include "engine/api/test_result/test_result.h"

namespace app {
class ApplicationController;
class MainWindow;
}  // namespace app

namespace Ui {
class ResultsFull;
}

class QLabel;
class SVG;

class ResultsFull : public QWidget {
    Q_OBJECT

public:
    ResultsFull(QWidget* parent, app::MainWindow* mainWindow,
                app::ApplicationController* controller);
    ~ResultsFull() override;

    // Fills the cards from `result` (parts it lacks keep their placeholders)
    // and hands the live test's TCP figures to the result page.
    void setResult(const zelto::TestResult& result);
    // Titles, units and explanations from their translation keys.
    void retranslate();

    const Ui::ResultsFull& form() const { return *ui; }

private:
    struct RateCard {
        QLabel* title;
        QLabel* score;
        QLabel* logo;
        SVG* picture;
    };
    void fillSpeed(const zelto::TestResult& result);
    void fillRate(const RateCard& card, double rate, bool disabled);
    void handOverTcpFigures();
    void noteFailedPages(const zelto::TestBrowse& browse);

    std::unique_ptr<Ui::ResultsFull> ui;
    app::MainWindow* window;
    app::ApplicationController* controller;
};

namespace results_summary {

// How a browsing or streaming card shows its average rate: its colour and
// whether the rate gives way to "na" (the test was disabled, or nothing was
// measured so the average is no number).
struct RateLook {
    QColor color;
    bool notAvailable = false;
};
RateLook rateLook(double rate, bool disabled);

// A live TCP figure as the result page takes it: "0" when it is 0 or less
// (or no number), else five characters.
QString tcpFigureText(float figure);

}  // namespace results_summary
