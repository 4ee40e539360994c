// The comparison view: which figure each test type compares and how it is
// written, the one bar scale shared by the local and national rows, the
// totals behind an area, the records, the rate legend, and the state without
// data. Dates are read in UTC and numbers in en_US.
#include "results/compare_view.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLocale>
#include <QPropertyAnimation>
#include <ctime>
#include <string>
#include <vector>

#include "app/stores/application_setting.h"
#include "apps/qt/app-zelto-gui/app/controller/window_fixture.h"
#include "apps/qt/app-zelto-gui/results/text_fits.h"
#include "apps/support/qt_printers.h"
#include "apps/support/rendered_text.h"
#include "engine/api/record/record_access.h"
#include "engine/api/test_result/test_result_record_data.h"
#include "engine/api/test_result/test_result_stat_data.h"
#include "results/compare_figures.h"
#include "results/compare_form.h"
#include "shell/progress_bar.h"

namespace {

using zelto_gui_test::KeyTexts;
using zelto_gui_test::WindowFixture;

constexpr quint64 kNov14 = 1700000000;  // 2023-11-14 22:13:20 UTC

// Builds one provider's row. The figure goes into all four averages, so a test can change the test
// type without caring which average that type reads.
zelto::TestResultStat row(const std::string& isp, double figure, quint32 samples = 1,
                          quint64 lastUpdate = kNov14) {
    zelto::TestResultStat stat;
    zelto::pimpl::TestResultStat& data = *zelto::pimpl::editable_data_of(stat);
    data.isp = isp;
    data.ispColor = "#0C66AC";
    data.samples = samples;
    data.lastUpdate = lastUpdate;
    data.downloadAverage = data.browseAverage = data.streamAverage = data.scoreAverage = figure;
    return stat;
}

// A lastUpdate of 0 makes a record that is present but has no date. It is enough for the
// comparison to be shown, while its own line reads as not enough data.
zelto::TestResultRecord record(double value, quint64 lastUpdate, const std::string& isp = "A") {
    zelto::TestResultRecord held;
    zelto::pimpl::TestResultRecord& data = *zelto::pimpl::editable_data_of(held);
    data.value = value;
    data.lastUpdate = lastUpdate;
    data.isp = isp;
    return held;
}

std::vector<zelto::TestResultStat> rows(const std::vector<double>& figures) {
    std::vector<zelto::TestResultStat> list;
    for (double figure : figures) {
        // The name is made from the size before the row is added, so the rows are called "ISP 0",
        // "ISP 1" and so on. None of them is unnamed, which would hide it.
        list.push_back(row("ISP " + std::to_string(list.size()), figure));
    }
    return list;
}

// How far a bar is (or slides to) filled, as a fraction of its width.
double fill(const ProgressBar* bar) {
    // A sliding bar is measured by where it will end, so the tests need not wait for the
    // animation. A bar with neither an animation nor an item counts as empty.
    const double width = bar->slideAnimation() != nullptr
                             ? bar->slideAnimation()->endValue().toRectF().width()
                             : (bar->barItem() ? bar->barItem()->rect().width() : 0);
    return width / bar->width();
}

class CompareView : public WindowFixture {
protected:
    CompareView() {
        // The grouping in "12,345" and the month name in "Nov 2023" depend on the default locale,
        // so it is fixed before any view is made.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The C library keeps the zone it has read, so it must be told to read TZ again. The
        // timeZone member has set it by now, because members are built before this body runs.
        tzset();
    }
    ~CompareView() override {
        QLocale::setDefault(QLocale::c());
        tzset();
    }

    Compare& filled(app::PageCode type, const std::vector<zelto::TestResultStat>& local,
                    const std::vector<zelto::TestResultStat>& national,
                    std::optional<zelto::TestResultRecord> localRecord = record(1, 0),
                    std::optional<zelto::TestResultRecord> nationalRecord = record(1, 0),
                    const QString& valueText = {}) {
        // Each call replaces the view, so pointers and references taken from the earlier form must
        // not be used afterwards.
        view = std::make_unique<Compare>(nullptr, window.get());
        // fill takes the national record before the local one, the reverse of the order of its two
        // lists and of this helper's own parameters. Both have the same type, so a swap would
        // compile unnoticed.
        view->fill(type, local, national, nationalRecord, localRecord, valueText);
        return *view;
    }
    const Ui::Compare& form() const { return view->form(); }
    QString key(const char* name) const { return window->translateKey(name); }

    zelto_test::ScopedEnv timeZone{"TZ", "UTC"};
    // Fixed texts for the keys whose wording the tests spell out; other texts are looked up
    // through key(), so they hold in whatever language is loaded.
    KeyTexts texts{{{"DateFormat", "dd/MM/yyyy"},
                    {"ExplainBrowseResultsPercentRange", "%1 to %2"},
                    {"ExplainStreamResultsPercentRange", "from %1 up to %2"}}};
    std::unique_ptr<Compare> view;
};

TEST_F(CompareView, LocalAndNationalBarsShareOneScale) {
    struct Case {
        std::vector<double> local, national, localFills, nationalFills;
    };
    // In the first case 10 of the local 20 and 40 of the national 80 both fill half a bar. In the
    // second the national 5 and 10 are measured against the larger local 20, giving 0.25 and 0.5.
    for (const Case& c : {Case{{10, 20}, {40, 80}, {0.5, 1}, {0.5, 1}},
                          Case{{10, 20}, {5, 10}, {0.5, 1}, {0.25, 0.5}},
                          // Nothing to scale by: the bars stay empty.
                          Case{{0, 0}, {0, 0}, {0, 0}, {0, 0}}}) {
        SCOPED_TRACE(c.national.front());
        filled(app::PageCode::FullResults, rows(c.local), rows(c.national));
        for (std::size_t i = 0; i < 2; ++i) {
            // The tolerance of 0.005 is about one pixel on a bar 220 wide, enough for a fill
            // rounded to whole pixels.
            EXPECT_NEAR(fill(form().locRows()[i].bar), c.localFills[i], 0.005) << i;
            EXPECT_NEAR(fill(form().natRows()[i].bar), c.nationalFills[i], 0.005) << i;
        }
    }
}

TEST_F(CompareView, EachTestTypeWritesItsFigureAndUnit) {
    struct Case {
        app::PageCode type;
        double figure;
        QString text;
    };
    // Speed figures are held in kbit/s, so 95400 is written as 95.40 Mbps. The number is padded to
    // five characters, hence the space before 1000. Rates take five characters too, while scores
    // are grouped by the locale.
    for (const Case& c : {Case{app::PageCode::Speed, 95400, "95.40 Mbps"},
                          Case{app::PageCode::Speed, 1000000, " 1000 Mbps"},
                          Case{app::PageCode::Browse, 87.25, "87.25 %"},
                          Case{app::PageCode::Streaming, 5, "5.000 %"},
                          Case{app::PageCode::FullResults, 12345, "12,345 zeltoPoints"}}) {
        SCOPED_TRACE(c.text.toStdString());
        // The record carries the same figure as the rows, so its line can be checked against the
        // same text.
        filled(c.type, {row("A", c.figure)}, {row("B", c.figure)}, record(c.figure, kNov14));
        EXPECT_EQ(form().locRows()[0].value->text(), c.text);
        EXPECT_EQ(form().natRows()[0].value->text(), c.text);
        EXPECT_TRUE(form().TXT_loc_record->text().contains("<b>" + c.text + "</b>"))
            << form().TXT_loc_record->text().toStdString();
    }
}

TEST_F(CompareView, SpeedFiguresTakeTheChosenUnitWhole) {
    // Unit texts unlike their keys show that the translated name is written and not the key.
    const zelto_gui_test::KeyTexts units{{{"kbps", "kbit/s"}, {"Mbps", "Mbit/s"}}};
    app::ApplicationSetting& settings = *controller().appSettings;
    // The settings take up the replaced unit texts here, so this call has to follow them.
    settings.translate();
    struct Case {
        const char* unit;
        double figure;  // kbit/s
        QString text;
    };
    for (const Case& c : {Case{"Mbps", 95400, "95.40 Mbit/s"}, Case{"kbps", 95400, "95400 kbit/s"},
                          // 66 Gbit/s: eight digits
                          Case{"kbps", 66364514, "66364514 kbit/s"}}) {
        SCOPED_TRACE(c.text.toStdString());
        // The unit is chosen before the view is filled, since the texts checked below are written
        // by that fill.
        settings.setUnit(c.unit);
        filled(app::PageCode::Speed, {row("A", c.figure)}, {row("B", c.figure)},
               record(c.figure, kNov14));
        for (QLabel* value : {form().locRows()[0].value, form().natRows()[0].value}) {
            EXPECT_EQ(value->text(), c.text);
            // Eight digits and a unit make the longest text here, and it must not be cut off in
            // either block.
            EXPECT_TRUE(zelto_gui_test::textFits(value));
        }
        EXPECT_TRUE(form().TXT_loc_record->text().contains("<b>" + c.text + "</b>"));
    }
}

TEST_F(CompareView, RowsPastTheFifthCountInTheTotalsAndTheScale) {
    std::vector<zelto::TestResultStat> local;
    for (quint32 i = 1; i <= 6; ++i) {
        // Only the sixth row has the figure 40 and the newest update. Its time is kNov14 - 10 + 6,
        // four seconds before 22:13:20, so leaving that row out would change the scale, the total
        // and the date at once.
        local.push_back(row("ISP " + std::to_string(i), i == 6 ? 40 : 10, i, kNov14 - 10 + i));
    }
    filled(app::PageCode::FullResults, local, {row("B", 10, 3, 0)});
    for (const Ui::Compare::Row& shown : form().locRows()) {
        EXPECT_FALSE(shown.zone->isHidden());
    }
    EXPECT_EQ(form().locRows()[4].name->text(), "ISP 5");
    // The visible rows hold 10, so 10 / 40 fills a quarter; scaled by the five visible rows alone
    // they would be full.
    EXPECT_NEAR(fill(form().locRows()[0].bar), 0.25, 0.005) << "the sixth row's 40 sets the scale";
    // 1 + 2 + ... + 6 tests, the latest update the sixth row's.
    EXPECT_EQ(form().TXT_loc_desc->text(), key("CardTests_%1").arg(21) + " - 14/11/2023 22:13:16");
    EXPECT_EQ(form().TXT_loc_desc->alignment(), Qt::AlignTop);
    // The national list has one row, so the four places after it are hidden.
    for (std::size_t i = 1; i < 5; ++i) {
        EXPECT_TRUE(form().natRows()[i].zone->isHidden()) << i;
    }
}

TEST_F(CompareView, OneTestIsCountedInTheSingular) {
    filled(app::PageCode::FullResults, {row("ISP", 10, 1, kNov14)}, {row("B", 10, 3, 0)});
    EXPECT_TRUE(form().TXT_loc_desc->text().startsWith(key("CardTest_%1").arg(1) + " - "))
        << form().TXT_loc_desc->text().toStdString();
    // If both keys had the same text, the check above would pass with the plural as well.
    EXPECT_NE(key("CardTest_%1"), key("CardTests_%1"));
}

TEST_F(CompareView, UnnamedRowsAreHiddenAndAnUnnamedFirstRowCountsNothing) {
    std::vector<zelto::TestResultStat> local = rows({10, 20, 30, 40, 50});
    // Clearing the name after the row is built leaves its figure and its samples in the list.
    zelto::pimpl::editable_data_of(local[2])->isp.clear();
    std::vector<zelto::TestResultStat> national = rows({10, 20});
    zelto::pimpl::editable_data_of(national[0])->isp.clear();
    filled(app::PageCode::Browse, local, national);
    EXPECT_TRUE(form().locRows()[2].zone->isHidden());
    // The rows after an unnamed one keep their own places and do not move up into the gap.
    EXPECT_FALSE(form().locRows()[3].zone->isHidden());
    EXPECT_FALSE(form().locRows()[4].zone->isHidden());
    EXPECT_TRUE(form().natRows()[0].zone->isHidden());
    // The second national row is still drawn, with 20 / 50 = 0.4, although the first one has no
    // name and the area's description reads as not enough data.
    EXPECT_NEAR(fill(form().natRows()[1].bar), 0.4, 0.005) << "against the local 50";
    EXPECT_EQ(form().TXT_nat_desc->text(), key("CompareNotEnoughData"));
    EXPECT_EQ(form().TXT_nat_desc->alignment(), Qt::AlignVCenter);
}

TEST_F(CompareView, WithoutBothListsAndBothRecordsNothingIsCompared) {
    struct Case {
        const char* what;
        app::PageCode type;
        std::vector<zelto::TestResultStat> local;
        std::optional<zelto::TestResultRecord> nationalRecord;
    };
    // Each case takes away one condition and leaves the others met, so each is shown to be enough
    // on its own to stop the comparison.
    for (const Case& c :
         {Case{"empty local list", app::PageCode::FullResults, {}, record(1, 0)},
          Case{"no national record", app::PageCode::FullResults, rows({1}), std::nullopt},
          Case{"type 0", app::PageCode::None, rows({1}), record(1, 0)}}) {
        SCOPED_TRACE(c.what);
        // A value text is handed in on purpose: the last check shows that it is not written when
        // nothing is compared.
        filled(c.type, c.local, rows({1, 2}), record(1, 0), c.nationalRecord, "12,345 zPoints");
        EXPECT_TRUE(form().ZONE_loc->isHidden());
        EXPECT_TRUE(form().ZONE_nat->isHidden());
        EXPECT_EQ(form().TXT_desc_stats->text(), key("CompareNotEnoughData"));
        EXPECT_EQ(form().TXT_desc_stats->alignment(), Qt::AlignCenter);
        EXPECT_EQ(form().TXT_desc_stats->font().pixelSize(), 14);
        EXPECT_TRUE(form().TXT_score_full->text().isEmpty());
    }
}

TEST_F(CompareView, RecordsShowTheirFigureDateAndHolderAsText) {
    // The national record has the date 0, so its line reads as not enough data without its figure
    // of 9 being shown.
    filled(app::PageCode::FullResults, rows({1}), rows({1}), record(12345, kNov14, "Fibre"),
           record(9, 0), "12,345 zPoints");
    // The record's date is written year first and does not follow the DateFormat text, unlike the
    // date in an area's description.
    EXPECT_EQ(form().TXT_loc_record->text(), "<p style=\"line-height:90%\">" + key("Record") +
                                                 " (Nov 2023) : <b>12,345 zeltoPoints</b> "
                                                 "<br/>2023-11-14 22:13:20 - <b>Fibre</b></p>");
    EXPECT_EQ(form().TXT_nat_record->text(),
              "<p style=\"line-height:90%\">" + key("CompareNotEnoughData") + "</p>");
    EXPECT_FALSE(form().ZONE_nat->isHidden()) << "the lists still show";
    // The test's own value is written just as it was handed in, so its unit text may differ from
    // the one in the records.
    EXPECT_EQ(form().TXT_score_full->text(), key("YourTest") + " : <b>12,345 zPoints</b>");
}

// The holder's name is read as HTML and shown as the text it stands for:
// entities decoded, tags dropped, and what it then spells shown literally,
// never as markup of the label.
TEST_F(CompareView, ARecordHolderShowsAsThePlainTextOfItsName) {
    struct Case {
        const char* name;
        QString shown;
    };
    // Decoding happens once. An escaped tag becomes visible characters and is not read again as
    // markup, so the third name shows its angle brackets instead of a bold x.
    for (const Case& c :
         {Case{"AT&amp;T", "AT&T"}, Case{"<b>Fibre</b> &lt;1&gt;", "Fibre <1>"},
          Case{"&lt;b&gt;x&lt;/b&gt;", "<b>x</b>"}, Case{"&lt;img src=x&gt;", "<img src=x>"}}) {
        SCOPED_TRACE(c.name);
        filled(app::PageCode::FullResults, rows({1}), rows({1}), record(1, kNov14, c.name));
        // The check reads what the label displays, not its source, since the source holds the name
        // in escaped form.
        EXPECT_TRUE(zelto_gui_test::renderedText(*form().TXT_loc_record)
                        .endsWith("2023-11-14 22:13:20 - " + c.shown))
            << zelto_gui_test::renderedText(*form().TXT_loc_record).toStdString();
    }
}

TEST_F(CompareView, BrowsingAndStreamingExplainTheirRateRanges) {
    // Builds the expected legend from a range template and the key names of one kind. The template
    // has to match the text given to the fixture for that kind, which is why the two templates
    // differ.
    const auto legend = [this](const char* range, const char* kind) {
        const QString levels = QString("Explain%1ResultsRange").arg(kind);
        return "<font color='#e20722'>" + QString(range).arg("0%", "50%") +
               "</font> : " + key(qPrintable(levels + "Poor")) + "<br/><font color='#f39100'>" +
               QString(range).arg("50%", "75%") +
               "</font> : " + key(qPrintable(levels + "Average")) + "<br/><font color='#94c11c'>" +
               QString(range).arg("75%", "100%") +
               "</font> : " + key(qPrintable(levels + "Great")) + "<br/>";
    };
    struct Case {
        app::PageCode type;
        QString legend;
    };
    // Speed and the full test have no rate ranges, so their line is empty.
    for (const Case& c : {Case{app::PageCode::Browse, legend("%1 to %2", "Browse")},
                          Case{app::PageCode::Streaming, legend("from %1 up to %2", "Stream")},
                          Case{app::PageCode::Speed, ""}, Case{app::PageCode::FullResults, ""}}) {
        SCOPED_TRACE(c.type);
        filled(c.type, rows({1}), rows({1}));
        EXPECT_EQ(form().TXT_results_info->text(), c.legend);
    }
}

TEST(CompareFigures, ABarAgainstNoScaleStaysEmpty) {
    // A scale of 0 or less gives no fraction at all, which keeps the division from running; 5
    // against 20 gives 0.25.
    EXPECT_EQ(results::barFraction(5, 0), std::nullopt);
    EXPECT_EQ(results::barFraction(5, -1), std::nullopt);
    EXPECT_EQ(results::barFraction(5, 20), 0.25);
}

}  // namespace
