/*
 * Builds the comparison view from one routine used twice, once for each area. Two tables of
 * pointers to members say which Compare member holds which widget: block() writes the new widgets
 * through them, and rowsOf() reads the rows back through the same tables. setupUi creates the
 * pictures, blocks and labels and finally fixes their stacking order. A new widget in a block
 * therefore needs a member, a table entry and a line in block().
 */
#include "results/compare_form.h"

#include <QFont>
#include <QLabel>
#include <QRect>
#include <QWidget>
#include <initializer_list>

#include "shell/design_font.h"
#include "shell/form_child.h"
#include "shell/progress_bar.h"
#include "shell/svg_view.h"

namespace Ui {
// Named: a unity batch shares the anonymous namespace with the other forms.
namespace compare_form {

using shell::designFont;
using shell::LabelLook;

QLabel* label(QWidget* parent, const char* name, QRect geometry, int pointSize,
              const LabelLook& look) {
    return shell::formLabel(parent, name, geometry, designFont(pointSize), look);
}

// The pictures are background only, so they take neither view interaction nor drops.
SVG* pictureArea(QWidget* parent, const char* name, QRect geometry) {
    SVG* view = shell::formChild<SVG>(parent, name, geometry);
    view->setInteractive(false);
    view->setAcceptDrops(false);
    return view;
}

ProgressBar* bar(QWidget* row, const QString& name) {
    // The UTF-8 copy is a temporary that lives until the end of this statement, long enough for
    // the call.
    auto* view = shell::formChild<ProgressBar>(row, name.toUtf8().constData(), {0, 23, 250, 5});
    // The minimum height equals the 5 px of the geometry; a larger minimum would force the bar
    // higher than its place in the row.
    view->setMinimumSize(220, 5);
    view->setMaximumSize(1000, 20);
    view->setInteractive(false);
    view->setAcceptDrops(false);
    view->setFrameShape(QFrame::NoFrame);
    // The bar is only 5 px high, so a scroll bar would cover it.
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return view;
}

// Where the form keeps the widgets of one row, and of one block.
struct RowMembers {
    // Pointers to members name a slot of Compare without needing an object, so the tables can be
    // constants and serve whichever form is passed in.
    QWidget* Compare::*zone;
    ProgressBar* Compare::*bar;
    QLabel* Compare::*value;
    QLabel* Compare::*name;
};

// The labels share one type, so entries swapped in a table still compile and simply land in the
// wrong member. Keep the tables in this field order.
struct BlockMembers {
    QWidget* Compare::*zone;
    QLabel* Compare::*desc;
    QLabel* Compare::*title;
    std::array<RowMembers, 5> rows;
    QLabel* Compare::*record;
    QLabel* Compare::*logo;
};

// The left block; the rows are listed top to bottom, and their index also becomes the number in
// the object names.
const BlockMembers kNational{&Compare::ZONE_nat,
                             &Compare::TXT_nat_desc,
                             &Compare::TXT_nat_title,
                             {{{&Compare::ZONE_nat_0, &Compare::BAR_nat_0, &Compare::TXT_nat_val_0,
                                &Compare::TXT_nat_name_0},
                               {&Compare::ZONE_nat_1, &Compare::BAR_nat_1, &Compare::TXT_nat_val_1,
                                &Compare::TXT_nat_name_1},
                               {&Compare::ZONE_nat_2, &Compare::BAR_nat_2, &Compare::TXT_nat_val_2,
                                &Compare::TXT_nat_name_2},
                               {&Compare::ZONE_nat_3, &Compare::BAR_nat_3, &Compare::TXT_nat_val_3,
                                &Compare::TXT_nat_name_3},
                               {&Compare::ZONE_nat_4, &Compare::BAR_nat_4, &Compare::TXT_nat_val_4,
                                &Compare::TXT_nat_name_4}}},
                             &Compare::TXT_nat_record,
                             &Compare::LOGO_nat};

const BlockMembers kLocal{&Compare::ZONE_loc,
                          &Compare::TXT_loc_desc,
                          &Compare::TXT_loc_title,
                          {{{&Compare::ZONE_loc_0, &Compare::BAR_loc_0, &Compare::TXT_loc_val_0,
                             &Compare::TXT_loc_name_0},
                            {&Compare::ZONE_loc_1, &Compare::BAR_loc_1, &Compare::TXT_loc_val_1,
                             &Compare::TXT_loc_name_1},
                            {&Compare::ZONE_loc_2, &Compare::BAR_loc_2, &Compare::TXT_loc_val_2,
                             &Compare::TXT_loc_name_2},
                            {&Compare::ZONE_loc_3, &Compare::BAR_loc_3, &Compare::TXT_loc_val_3,
                             &Compare::TXT_loc_name_3},
                            {&Compare::ZONE_loc_4, &Compare::BAR_loc_4, &Compare::TXT_loc_val_4,
                             &Compare::TXT_loc_name_4}}},
                          &Compare::TXT_loc_record,
                          &Compare::LOGO_loc};

// Builds one block ("nat" or "loc") at `x` into the members `m` of `form`.
void block(Compare& form, QWidget* view, const QString& area, int x, const BlockMembers& m) {
    // Fills in the area and, from index 0 on, appends the row number: "TXT_%1_val_" with "nat" and
    // 2 gives "TXT_nat_val_2". The default of -1 leaves the name without a number. The returned
    // bytes are a temporary, so constData() may be used only within the same statement.
    const auto name = [&area](const char* pattern, int index = -1) {
        QString text = QString::fromLatin1(pattern).arg(area);
        return (index < 0 ? text : text + QString::number(index)).toUtf8();
    };
    QWidget* zone = shell::formChild<QWidget>(view, name("ZONE_%1").constData(), {x, 30, 261, 251});
    // Member access binds tighter than .*, so this reads as form.*(m.zone): the table picks the
    // slot, the form supplies the object.
    form.*m.zone = zone;
    // The description spans 33 to 198 and so shares its space with the rows, which run from 45 to
    // 196.
    form.*m.desc =
        label(zone, name("TXT_%1_desc").constData(), {0, 33, 251, 165}, 10,
              {.alignment = Qt::AlignLeft | Qt::AlignTop, .wordWrap = true, .interactive = false});
    form.*m.title = label(zone, name("TXT_%1_title").constData(), {0, 0, 251, 31}, 16,
                          {.alignment = Qt::AlignLeft | Qt::AlignBottom, .interactive = false});
    for (int i = 0; i < 5; ++i) {
        const RowMembers& r = m.rows[static_cast<std::size_t>(i)];
        // Row tops are 30 px apart, 45 for the first and 45 + 30 * 4 = 165 for the last, which
        // ends at 196, above the record line at 205. More rows would run into that line.
        QWidget* row = shell::formChild<QWidget>(zone, name("ZONE_%1_", i).constData(),
                                                 {0, 45 + 30 * i, 261, 31});
        form.*r.zone = row;
        form.*r.bar = bar(row, QString::fromUtf8(name("BAR_%1_", i)));
        // The label starts 9 px above its row, and Qt clips a child to its parent, so only its
        // lower part can show. Bottom alignment puts the text there: the box ends at -9 + 30 = 21,
        // 2 px above the bar at 23.
        form.*r.value =
            label(row, name("TXT_%1_val_", i).constData(), {149, -9, 101, 30}, 12,
                  {.alignment = Qt::AlignRight | Qt::AlignBottom, .interactive = false});
        // The name box runs to 170 and the value box starts at 149, so a long name can reach under
        // the value.
        form.*r.name = label(row, name("TXT_%1_name_", i).constData(), {0, -9, 170, 30}, 12,
                             {.alignment = Qt::AlignLeft | Qt::AlignBottom, .interactive = false});
    }
    form.*m.record = label(zone, name("TXT_%1_record").constData(), {40, 205, 211, 46}, 11,
                           {.format = Qt::RichText,
                            .alignment = Qt::AlignLeft | Qt::AlignTop,
                            .wordWrap = true,
                            .interactive = false});
    form.*m.logo = label(zone, name("LOGO_%1").constData(), {0, 202, 41, 41}, 30,
                         {.text = QStringLiteral("&#xe00e;"),
                          .format = Qt::RichText,
                          .alignment = Qt::AlignHCenter | Qt::AlignTop,
                          .interactive = false});
}

// Copies pointers only; the widgets stay with the view. Before setupUi has run, the pointers are
// null.
std::array<Compare::Row, 5> rowsOf(const Compare& form, const BlockMembers& m) {
    std::array<Compare::Row, 5> rows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RowMembers& r = m.rows[i];
        rows[i] = {form.*r.zone, form.*r.bar, form.*r.value, form.*r.name};
    }
    return rows;
}

}  // namespace compare_form

void Compare::setupUi(QWidget* view) {
    using namespace compare_form;
    if (view->objectName().isEmpty()) {
        view->setObjectName("Compare");
    }
    view->resize(664, 388);
    view->setFont(designFont());
    // A style sheet set on the view also applies to its children.
    view->setStyleSheet(QStringLiteral("border-color: rgb(204, 0, 0);"));

    GRAPH_ZWRT = pictureArea(view, "GRAPH_ZWRT", {0, 0, 664, 283});
    // The left block ends at 128 + 261 = 389, which leaves 11 px before the right one at 400.
    block(*this, view, QStringLiteral("nat"), 128, kNational);
    block(*this, view, QStringLiteral("loc"), 400, kLocal);
    TXT_desc_stats = label(
        view, "TXT_desc_stats", {190, 29, 401, 251}, 10,
        {.alignment = Qt::AlignHCenter | Qt::AlignBottom, .wordWrap = true, .interactive = false});
    TXT_score_full = label(view, "TXT_score_full", {128, 0, 531, 31}, 14,
                           {.format = Qt::RichText,
                            .alignment = Qt::AlignHCenter | Qt::AlignBottom,
                            .interactive = false});
    GRAPH_ZWRB = pictureArea(view, "GRAPH_ZWRB", {0, 290, 664, 97});
    // The only label of this form created as interactive.
    TXT_results_info = label(view, "TXT_results_info", {150, 300, 501, 71}, 12,
                             {.format = Qt::RichText,
                              .alignment = Qt::AlignLeft | Qt::AlignVCenter,
                              .wordWrap = true,
                              .interactive = true});

    // Each raise() puts its widget above all its siblings, so the list reads from bottom to top.
    // TXT_results_info has to follow GRAPH_ZWRB, whose area contains it, and TXT_desc_stats comes
    // last so that its message lies over both blocks. It was created earlier than that, so
    // creation order alone would not do.
    for (QWidget* widget :
         std::initializer_list<QWidget*>{GRAPH_ZWRT, ZONE_nat, ZONE_loc, TXT_score_full, GRAPH_ZWRB,
                                         TXT_results_info, TXT_desc_stats}) {
        widget->raise();
    }
}

// Goes through the table setupUi filled the block with, so row i here is the widget set built as
// row i.
std::array<Compare::Row, 5> Compare::natRows() const {
    return compare_form::rowsOf(*this, compare_form::kNational);
}

std::array<Compare::Row, 5> Compare::locRows() const {
    return compare_form::rowsOf(*this, compare_form::kLocal);
}

}  // namespace Ui
