// The comparison form: every widget the view reaches by name, the rows'
// places, and which widget lies over which.
#include "results/compare_form.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>

#include "shell/progress_bar.h"
#include "shell/svg_view.h"

namespace {

TEST(CompareForm, BuildsBothBlocksUnderTheirNamesAndPlaces) {
    QWidget view;
    // Named before the set-up, to show that the form keeps a name its widget already has.
    view.setObjectName("named");
    Ui::Compare form;
    form.setupUi(&view);
    EXPECT_EQ(view.objectName(), "named");
    EXPECT_EQ(view.size(), QSize(664, 388));

    for (const char* area : {"loc", "nat"}) {
        for (int i = 0; i < 5; ++i) {
            const QString suffix = QString("%1_%2").arg(area).arg(i);
            auto* row = view.findChild<QWidget*>("ZONE_" + suffix);
            ASSERT_NE(row, nullptr) << suffix.toStdString();
            // Rows are 31 high but 30 apart, so neighbours share one pixel line: row 0 covers 45
            // to 75 and row 1 starts at 75.
            EXPECT_EQ(row->geometry(), QRect(0, 45 + 30 * i, 261, 31));
            auto* bar = view.findChild<ProgressBar*>("BAR_" + suffix);
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(bar->parentWidget(), row);
            EXPECT_EQ(bar->minimumSize(), QSize(220, 5));
            EXPECT_NE(view.findChild<QLabel*>(QString("TXT_%1_val_%2").arg(area).arg(i)), nullptr);
            EXPECT_NE(view.findChild<QLabel*>(QString("TXT_%1_name_%2").arg(area).arg(i)), nullptr);
        }
    }
    // The national block stands on the left and the local one on the right, 11 pixels apart: 128 +
    // 261 is 389, and the other starts at 400.
    EXPECT_EQ(form.ZONE_nat->geometry(), QRect(128, 30, 261, 251));
    EXPECT_EQ(form.ZONE_loc->geometry(), QRect(400, 30, 261, 251));
    EXPECT_EQ(form.LOGO_loc->text(), "&#xe00e;");
    EXPECT_EQ(form.TXT_loc_name_2->text(), "...");

    // Bottom to top; the central message lies over everything.
    QList<QWidget*> stacked;
    // Qt paints sibling widgets in the order of their parent's child list, so this order is the
    // stacking order. The cast passes over children that are not widgets.
    for (QObject* child : view.children()) {
        if (auto* widget = qobject_cast<QWidget*>(child)) {
            stacked.append(widget);
        }
    }
    EXPECT_EQ(stacked,
              (QList<QWidget*>{form.GRAPH_ZWRT, form.ZONE_nat, form.ZONE_loc, form.TXT_score_full,
                               form.GRAPH_ZWRB, form.TXT_results_info, form.TXT_desc_stats}));
    // Compared with a fresh label, so the check is for Qt's default flags, whatever they are; the
    // record line instead takes no interaction at all.
    EXPECT_EQ(form.TXT_results_info->textInteractionFlags(), QLabel().textInteractionFlags());
    EXPECT_EQ(form.TXT_loc_record->textInteractionFlags(), Qt::NoTextInteraction);
}

}  // namespace
