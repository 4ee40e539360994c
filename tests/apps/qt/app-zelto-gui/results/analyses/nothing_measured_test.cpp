// Both rate analyses when nothing was measured: a disabled test, or an
// average of 0/0, reads "na" over a grey card; a measured 0 stays a red
// 0.000%. A page's or video's bar keeps its own grade.
#include <gtest/gtest.h>

#include <QLabel>
#include <functional>

#include "analyses_fixture.h"
#include "results/anal_browse.h"
#include "results/anal_browse_form.h"
#include "results/anal_stream.h"
#include "results/anal_stream_form.h"
#include "shell/display_helpers.h"
#include "shell/style/palette.h"

namespace {

// What the test reads of one view, kept alive beside it.
struct Shown {
    // The raw pointers below lead into this view's form, so they may be used only while this owner
    // lives.
    std::unique_ptr<QWidget> view;
    QLabel* average;
    SVG* card;
    QLabel* firstRate;
    QLabel* secondRate;
    ProgressBar* firstBar;
};

// Both helpers build the same situation for their own view and return it in one shape, so a single
// set of checks serves browsing and streaming.
class NothingMeasured : public zelto_gui_test::AnalysisFixture {
protected:
    // Rates 0, 0.0004 and 30 with an average of 0 (or 0/0).
    Shown browse(bool disabled, bool noNumber) {
        result_ = browseResult({0, 0.0004, 30}, 0);
        // The averages have to be replaced before the view is filled, because the view is handed
        // its part of the result just once.
        if (noNumber) {
            setNoNumberAverages(result_);
        }
        auto view = std::make_unique<AnalBrowse>(nullptr, window.get());
        view->setBrowse(*result_.browse(), disabled);
        const Ui::AnalBrowse& f = view->form();
        // The view is moved out before the form's members are read, in the order of the braces.
        // That works because moving the pointer changes only the owner: the widget and the form
        // that f refers to stay where they are.
        return {std::move(view),
                f.TXT_resultsBrowse_GlobalPerf,
                f.GRAPH_resultsBrowse,
                f.TXT_resultsBrowse_perf_0,
                f.TXT_resultsBrowse_perf_1,
                f.BAR_0};
    }
    Shown stream(bool disabled, bool noNumber) {
        // Each pair is a resolution and its rate; the rates match the browsing ones so that both
        // views can share their expected texts.
        result_ = streamResult({{1080, 0}, {720, 0.0004}, {480, 30}}, 0);
        if (noNumber) {
            setNoNumberAverages(result_);
        }
        auto view = std::make_unique<AnalStream>(nullptr, window.get());
        view->setStream(*result_.stream(), disabled);
        const Ui::AnalStream& f = view->form();
        return {std::move(view),
                f.TXT_resultsStream_GlobalPerf,
                f.GRAPH_resultsStream,
                f.TXT_resultsStream_perf_0,
                f.TXT_resultsStream_perf_1,
                f.BAR_0};
    }

    // Held by the fixture, so the part handed to a view is still there after the helper returns.
    zelto::TestResult result_;
};

TEST_F(NothingMeasured, ReadsNaInGreyWhileAMeasuredZeroStaysRed) {
    const QString na = window->translateKey("na");
    struct Case {
        const char* name;
        bool disabled;
        bool noNumber;
        QString average;
        QColor card;
        QString rate;
    };
    // Disabling turns the single rates into "na" as well, whereas an average of 0/0 leaves them as
    // measured at 0.000%.
    const Case cases[] = {
        {"disabled", true, false, na, shell::colorGrey, na},
        {"measured as 0", false, false, "0.000%", shell::colorRed, "0.000%"},
        {"average 0/0", false, true, na, shell::colorGrey, "0.000%"},
    };
    for (const Case& c : cases) {
        for (const bool isBrowse : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (isBrowse ? " browse" : " stream"));
            const Shown shown =
                isBrowse ? browse(c.disabled, c.noNumber) : stream(c.disabled, c.noNumber);
            EXPECT_EQ(shown.average->text(), c.average);
            // The average's text takes the same colour as the card, so one expected colour covers
            // both.
            EXPECT_EQ(shown.average->styleSheet(), "color:" + shell::colorToRgbText(c.card) + ";");
            EXPECT_EQ(cardCorner(shown.card), c.card);
            EXPECT_EQ(shown.firstRate->text(), c.rate);
            EXPECT_EQ(shown.secondRate->text(), c.rate) << "0.0004 reads 0.000 too";
            // The first rate is 0 in every case, so its bar is red and has no width, even where
            // the card is grey.
            EXPECT_EQ(barColor(shown.firstBar), shell::colorRed);
            EXPECT_EQ(barWidth(shown.firstBar), 0);
        }
    }
}

}  // namespace
