// The second half of the history entry's form: the browse and stream blocks
// of the result strip, the two detail tables, the network and location
// zones, and the form's translation step.
#include <QCoreApplication>
#include <QWidget>
#include <array>
#include <initializer_list>
#include <tuple>
#include <utility>
#include <vector>

#include "history/cell_history_form.h"
#include "history/cell_history_form_parts.h"

namespace Ui {

using namespace cell_history_parts;

namespace {

// Makes one centred text of a result block. label() runs with its default placeholder, so the text
// reads "..." until it is filled; retranslateUi does not touch it.
QLabel* detailsBlockText(QWidget* block, const char* name, QRect geometry, int pointSize) {
    QLabel* made = label(block, QLatin1String(name), geometry, designFont(pointSize));
    clearHelpTexts(made);
    made->setTextInteractionFlags(Qt::NoTextInteraction);
    made->setAlignment(Qt::AlignCenter);
    return made;
}

QFont detailsLargeIconFont() {
    QFont font = designFont(17);
    font.setKerning(false);
    return font;
}

QFont detailsTableFont(bool bold = false) {
    QFont font = designFont(10);
    if (bold) {
        font.setBold(true);
    }
    return font;
}

// Each raise() puts a widget above its siblings, so the list reads from the bottom of the stack to
// the top and its last widget ends up in front.
void detailsRaise(std::initializer_list<QWidget*> widgets) {
    for (QWidget* widget : widgets) {
        widget->raise();
    }
}

// A detail table: a boxed frame with a column of rows.
QFrame* detailsTable(QWidget* details, const char* name, QRect geometry, QVBoxLayout*& rows,
                     const char* rowsName) {
    auto* table = child<QFrame>(details, QLatin1String(name), geometry);
    table->setEnabled(true);
    table->setAutoFillBackground(false);
    table->setFrameShape(QFrame::Box);
    table->setFrameShadow(QFrame::Plain);
    // The new layout goes out through the reference parameter into the caller's member, which the
    // row helpers need next. It is constructed on the table, which thereby owns it.
    rows = layout<QVBoxLayout>(table, QLatin1String(rowsName), {10, 0, 10, 0});
    return table;
}

// One row of a detail table: its labels left to right, the first aligned
// left, the others right; stretch 4 for the first column, 1 for the others.
struct DetailsRow {
    // Plain pointers to objects owned by their Qt parents; dropping a DetailsRow deletes nothing.
    QWidget* row;
    QHBoxLayout* layout;
    std::vector<QLabel*> labels;
};

// Builds the labels in the order of the names, so labels[i] belongs to labelNames[i], and appends
// the row below those already in the table. Hence the title row must be made before the numbered
// ones. A normalWeightColumn of -1 matches no column, as counting starts at 0.
DetailsRow detailsRow(QFrame* table, QVBoxLayout* rows, const char* rowName, const char* layoutName,
                      const QStringList& labelNames, bool titleRow, int normalWeightColumn = -1) {
    DetailsRow made{};
    made.row = child<QWidget>(table, QLatin1String(rowName));
    made.row->setAutoFillBackground(true);
    made.layout = layout<QHBoxLayout>(made.row, QLatin1String(layoutName), {0, 0, 0, 0});
    int column = 0;
    for (const QString& labelName : labelNames) {
        QFont font = detailsTableFont(titleRow);
        if (column == normalWeightColumn) {
            font.setWeight(QFont::Normal);
        }
        // The false leaves the label empty; retranslateUi sets its text, so a label added to a
        // table must be listed there too.
        QLabel* cell = label(made.row, labelName, {}, font, false);
        if (column > 0) {
            cell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        made.layout->addWidget(cell);
        made.labels.push_back(cell);
        ++column;
    }
    // Runs after the labels are added, because setStretch takes the index of an item already in
    // the layout. Three columns give 4:1:1, about two thirds of the width for the first; four give
    // 4:1:1:1, about four sevenths.
    for (int i = 0; i < column; ++i) {
        made.layout->setStretch(i, i == 0 ? 4 : 1);
    }
    rows->addWidget(made.row);
    return made;
}

// The member pointers of numbered row n of a detail table.
template <std::size_t Columns>
struct NumberedRowMembers {
    // Bound to the form's own pointer members, so writing here fills the form. The labels are
    // pointers to pointers because an array cannot hold references.
    QWidget*& row;
    QHBoxLayout*& layout;
    std::array<QLabel**, Columns> labels;
};

// Rows 1 to N of a detail table: row n is rowStem + n, its labels
// labelStems[i] + n.
template <std::size_t Columns, std::size_t Rows>
void detailsNumberedRows(QFrame* table, QVBoxLayout* rows, const char* rowStem,
                         const std::array<const char*, Columns>& labelStems,
                         const std::array<const char*, Rows>& layoutNames,
                         const std::array<NumberedRowMembers<Columns>, Rows>& members,
                         int normalWeightColumn = -1) {
    // Indexes count from 0 but object names from 1: i = 0 with the stem "ZONE_browseDetails_"
    // makes "ZONE_browseDetails_1". The layout names are passed in full because their numbers have
    // gaps, such as horizontalLayout_12 followed by horizontalLayout_14.
    for (std::size_t i = 0; i < Rows; ++i) {
        const QString n = QString::number(i + 1);
        QStringList names;
        for (const char* stem : labelStems) {
            names.append(QLatin1String(stem) + n);
        }
        // Held in a variable because detailsRow receives a bare pointer into these bytes.
        const QByteArray rowName = (QLatin1String(rowStem) + n).toLatin1();
        DetailsRow made = detailsRow(table, rows, rowName.constData(), layoutNames[i], names, false,
                                     normalWeightColumn);
        members[i].row = made.row;
        members[i].layout = made.layout;
        for (std::size_t c = 0; c < Columns; ++c) {
            *members[i].labels[c] = made.labels[c];
        }
    }
}

// A row of the network or location zone: a title and a value label,
// stretched 1 to 2, both at the top left.
struct PlaceRow {
    QWidget* row;
    QHBoxLayout* layout;
    QLabel* title;
    QLabel* value;
};

// Builds one title and value pair and appends its row to the zone's column, so rows stand in the
// order of the calls. Both labels start with the placeholder from label() and are not part of
// retranslateUi.
PlaceRow detailsPlaceRow(QWidget* zone, QVBoxLayout* rows, const char* rowName,
                         const char* layoutName, const char* titleName, const char* valueName,
                         bool valueWraps) {
    PlaceRow made{};
    made.row = child<QWidget>(zone, QLatin1String(rowName));
    made.layout = layout<QHBoxLayout>(made.row, QLatin1String(layoutName), {0, 0, 0, 0});
    // The title comes first, which gives it layout index 0 and the value index 1; the stretch
    // calls below rely on that. Each pair carries the address of the field to fill.
    for (auto [target, name] :
         {std::pair{&made.title, titleName}, std::pair{&made.value, valueName}}) {
        QLabel* cell = label(made.row, QLatin1String(name), {}, detailsTableFont());
        clearHelpTexts(cell);
        cell->setTextInteractionFlags(Qt::NoTextInteraction);
        cell->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        made.layout->addWidget(cell);
        *target = cell;
    }
    // Server, provider, technology and address as the result stored them.
    made.value->setTextFormat(Qt::PlainText);
    // A wrapping value grows in lines instead of asking for more width.
    made.value->setWordWrap(valueWraps);
    // In ZONE_network, 311 wide with a left margin of 12, the remaining 299 split into roughly 100
    // for the title and 199 for the value.
    made.layout->setStretch(0, 1);
    made.layout->setStretch(1, 2);
    rows->addWidget(made.row);
    return made;
}

}  // namespace

// Appends the browse block and then the stream block to the result strip. ZONE_full and
// horizontalLayout_2 must already exist, since they serve as parent and layout here.
void CellHistory::setupRateBlocks() {
    const QSize backMaximum(119, 71);

    ZONE_resBrowse = child<QWidget>(ZONE_full, QStringLiteral("ZONE_resBrowse"));
    clearHelpTexts(ZONE_resBrowse);
    TXT_title_full_browse =
        detailsBlockText(ZONE_resBrowse, "TXT_title_full_browse", {10, 19, 81, 17}, 11);
    BACK_full_browse = blockBackground(ZONE_resBrowse, QStringLiteral("BACK_full_browse"),
                                       {0, 3, 100, 59}, backMaximum);
    TXT_value_full_browse =
        detailsBlockText(ZONE_resBrowse, "TXT_value_full_browse", {10, 32, 81, 17}, 13);
    // Its top at 41 lies above the value's bottom edge at 49, so the two boxes overlap by 8 pixels
    // and their stacking order counts.
    TXT_explain_full_browse =
        detailsBlockText(ZONE_resBrowse, "TXT_explain_full_browse", {0, 41, 101, 20}, 8);
    LOGO_full_browse = blockIcon(ZONE_resBrowse, QStringLiteral("LOGO_full_browse"),
                                 {38, 4, 24, 24}, detailsLargeIconFont(), "&#xe002;");
    // The background goes first so that it ends up under everything else; it was created after the
    // title and would otherwise cover it. The title goes last and so lies over the icon, whose box
    // reaches down to 28 while the title's starts at 19.
    detailsRaise({BACK_full_browse, TXT_value_full_browse, TXT_explain_full_browse,
                  LOGO_full_browse, TXT_title_full_browse});
    horizontalLayout_2->addWidget(ZONE_resBrowse);

    ZONE_resStream = child<QWidget>(ZONE_full, QStringLiteral("ZONE_resStream"));
    clearHelpTexts(ZONE_resStream);
    // The icon is created before the background here, so without the raise below the background
    // would cover it.
    LOGO_full_stream = blockIcon(ZONE_resStream, QStringLiteral("LOGO_full_stream"),
                                 {38, 4, 24, 24}, detailsLargeIconFont(), "&#xe016;");
    BACK_full_stream = blockBackground(ZONE_resStream, QStringLiteral("BACK_full_stream"),
                                       {0, 3, 100, 59}, backMaximum);
    TXT_title_full_stream =
        detailsBlockText(ZONE_resStream, "TXT_title_full_stream", {10, 19, 81, 17}, 11);
    TXT_value_full_stream =
        detailsBlockText(ZONE_resStream, "TXT_value_full_stream", {10, 32, 81, 17}, 13);
    TXT_explain_full_stream =
        detailsBlockText(ZONE_resStream, "TXT_explain_full_stream", {0, 41, 101, 20}, 8);
    detailsRaise({BACK_full_stream, LOGO_full_stream, TXT_title_full_stream, TXT_value_full_stream,
                  TXT_explain_full_stream});
    horizontalLayout_2->addWidget(ZONE_resStream);
}

// Needs ZONE_details. The frame spans y 84 to 192, which takes in the stream table's 103 to 175,
// so the two cannot both be seen whole. Its height of 108 gives the title and five page rows about
// 18 pixels each.
void CellHistory::setupBrowseTable() {
    ZONE_browseDetails = detailsTable(ZONE_details, "ZONE_browseDetails", {10, 84, 481, 108},
                                      verticalLayout_2, "verticalLayout_2");
    DetailsRow row = detailsRow(ZONE_browseDetails, verticalLayout_2, "ZONE_title_browseDetails",
                                "horizontalLayout_9",
                                {"TXT_title_browseDetails_url", "TXT_title_browseDetails_time",
                                 "TXT_title_browseDetails_perf"},
                                true);
    ZONE_title_browseDetails = row.row;
    horizontalLayout_9 = row.layout;
    TXT_title_browseDetails_url = row.labels[0];
    TXT_title_browseDetails_time = row.labels[1];
    TXT_title_browseDetails_perf = row.labels[2];

    // The sizes are spelled out because they cannot be deduced from braced lists. If browseRows
    // grows, both lists must grow with it: a left-out member entry would leave references unbound
    // and not compile, but a left-out layout name would compile and be null.
    detailsNumberedRows<3, browseRows>(
        ZONE_browseDetails, verticalLayout_2, "ZONE_browseDetails_",
        {"TXT_browse_url_", "TXT_browse_time_", "TXT_browse_perf_"},
        {"horizontalLayout_11", "horizontalLayout_12", "horizontalLayout_14", "horizontalLayout_15",
         "horizontalLayout_16"},
        {{{ZONE_browseDetails_1,
           horizontalLayout_11,
           {&TXT_browse_url_1, &TXT_browse_time_1, &TXT_browse_perf_1}},
          {ZONE_browseDetails_2,
           horizontalLayout_12,
           {&TXT_browse_url_2, &TXT_browse_time_2, &TXT_browse_perf_2}},
          {ZONE_browseDetails_3,
           horizontalLayout_14,
           {&TXT_browse_url_3, &TXT_browse_time_3, &TXT_browse_perf_3}},
          {ZONE_browseDetails_4,
           horizontalLayout_15,
           {&TXT_browse_url_4, &TXT_browse_time_4, &TXT_browse_perf_4}},
          {ZONE_browseDetails_5,
           horizontalLayout_16,
           {&TXT_browse_url_5, &TXT_browse_time_5, &TXT_browse_perf_5}}}});
    // The pages' addresses as the result stored them.
    for (QLabel* url : {TXT_browse_url_1, TXT_browse_url_2, TXT_browse_url_3, TXT_browse_url_4,
                        TXT_browse_url_5}) {
        // By default QLabel guesses the format, and an address that looks like markup would then
        // be drawn as such.
        url->setTextFormat(Qt::PlainText);
    }
}

// Built like the browse table; 72 pixels of height again give about 18 to each of the four rows.
// The trailing 2 in the last call is a column index from 0, so it picks TXT_stream_buff_. The
// title row is built without it and stays bold throughout.
void CellHistory::setupStreamTable() {
    ZONE_streamDetails = detailsTable(ZONE_details, "ZONE_streamDetails", {10, 103, 481, 72},
                                      verticalLayout_3, "verticalLayout_3");
    DetailsRow row = detailsRow(
        ZONE_streamDetails, verticalLayout_3, "ZONE_title_streamDetails", "horizontalLayout_10",
        {"TXT_title_streamDetails_quality", "TXT_title_streamDetails_initial",
         "TXT_title_streamDetails_buff", "TXT_title_streamDetails_perf"},
        true);
    ZONE_title_streamDetails = row.row;
    horizontalLayout_10 = row.layout;
    TXT_title_streamDetails_quality = row.labels[0];
    TXT_title_streamDetails_initial = row.labels[1];
    TXT_title_streamDetails_buff = row.labels[2];
    TXT_title_streamDetails_perf = row.labels[3];

    // The buffering column keeps a normal weight.
    detailsNumberedRows<4, streamRows>(
        ZONE_streamDetails, verticalLayout_3, "ZONE_streamDetails_",
        {"TXT_stream_quality_", "TXT_stream_initial_", "TXT_stream_buff_", "TXT_stream_perf_"},
        {"horizontalLayout_13", "horizontalLayout_17", "horizontalLayout_18"},
        {{{ZONE_streamDetails_1,
           horizontalLayout_13,
           {&TXT_stream_quality_1, &TXT_stream_initial_1, &TXT_stream_buff_1, &TXT_stream_perf_1}},
          {ZONE_streamDetails_2,
           horizontalLayout_17,
           {&TXT_stream_quality_2, &TXT_stream_initial_2, &TXT_stream_buff_2, &TXT_stream_perf_2}},
          {ZONE_streamDetails_3,
           horizontalLayout_18,
           {&TXT_stream_quality_3, &TXT_stream_initial_3, &TXT_stream_buff_3,
            &TXT_stream_perf_3}}}},
        2);
}

// Places two zones side by side: the first ends at x = 321, the second starts at 330. The same 61
// pixels of height hold three rows on the left and two on the right.
void CellHistory::setupNetworkAndPlace() {
    ZONE_network = child<QWidget>(ZONE_details, QStringLiteral("ZONE_network"), {10, 20, 311, 61});
    verticalLayout =
        layout<QVBoxLayout>(ZONE_network, QStringLiteral("verticalLayout"), {12, 0, 0, 0});
    ZONE_geo = child<QWidget>(ZONE_details, QStringLiteral("ZONE_geo"), {330, 20, 271, 61});
    verticalLayout_4 =
        layout<QVBoxLayout>(ZONE_geo, QStringLiteral("verticalLayout_4"), {0, 0, 0, 0});

    // The first four fields are references, so the loop below can fill the form's members through
    // them. zone and rows are copies of pointer values, taken when the array is built; both zones
    // and their layouts must therefore be assigned before it.
    struct Row {
        QWidget*& row;
        QHBoxLayout*& rowLayout;
        QLabel*& title;
        QLabel*& value;
        QWidget* zone;
        QVBoxLayout* rows;
        const char* names[4];  // row, layout, title, value
        bool valueWraps;
    };
    const Row rows[] = {
        {ZONE_server,
         horizontalLayout_19,
         TXT_title_server,
         TXT_server,
         ZONE_network,
         verticalLayout,
         {"ZONE_server", "horizontalLayout_19", "TXT_title_server", "TXT_server"},
         true},
        {ZONE_isp_2,
         horizontalLayout_20,
         TXT_title_isp,
         TXT_isp_bis,
         ZONE_network,
         verticalLayout,
         {"ZONE_isp_2", "horizontalLayout_20", "TXT_title_isp", "TXT_isp_bis"},
         false},
        {ZONE_techno,
         horizontalLayout_21,
         TXT_title_techno,
         TXT_techno,
         ZONE_network,
         verticalLayout,
         {"ZONE_techno", "horizontalLayout_21", "TXT_title_techno", "TXT_techno"},
         false},
        {ZONE_addr,
         horizontalLayout_22,
         TXT_title_address,
         TXT_address,
         ZONE_geo,
         verticalLayout_4,
         {"ZONE_addr", "horizontalLayout_22", "TXT_title_address", "TXT_address"},
         true},
        {ZONE_coos,
         horizontalLayout_23,
         TXT_title_coos,
         TXT_coos,
         ZONE_geo,
         verticalLayout_4,
         {"ZONE_coos", "horizontalLayout_23", "TXT_title_coos", "TXT_coos"},
         false},
    };
    for (const Row& r : rows) {
        const PlaceRow made = detailsPlaceRow(r.zone, r.rows, r.names[0], r.names[1], r.names[2],
                                              r.names[3], r.valueWraps);
        // Assigns all four pointers at once; r is const, but that does not make the members its
        // references lead to const.
        std::tie(r.row, r.rowLayout, r.title, r.value) =
            std::tie(made.row, made.layout, made.title, made.value);
    }
    TXT_address->setMargin(0);
    TXT_address->setIndent(0);
}

// Must run after both tables are built, since it uses their label pointers unchecked. The 34
// labels are 3 + 5 x 3 for browsing and 4 + 3 x 4 for streaming. A later call overwrites whatever
// the tables show, so they have to be filled again after it. The parameter is not used.
void CellHistory::retranslateUi(QWidget*) {
    const QString placeholder = QCoreApplication::translate("CellHistory", "...");
    for (QLabel* tableLabel : {TXT_title_browseDetails_url,
                               TXT_title_browseDetails_time,
                               TXT_title_browseDetails_perf,
                               TXT_browse_url_1,
                               TXT_browse_time_1,
                               TXT_browse_perf_1,
                               TXT_browse_url_2,
                               TXT_browse_time_2,
                               TXT_browse_perf_2,
                               TXT_browse_url_3,
                               TXT_browse_time_3,
                               TXT_browse_perf_3,
                               TXT_browse_url_4,
                               TXT_browse_time_4,
                               TXT_browse_perf_4,
                               TXT_browse_url_5,
                               TXT_browse_time_5,
                               TXT_browse_perf_5,
                               TXT_title_streamDetails_quality,
                               TXT_title_streamDetails_initial,
                               TXT_title_streamDetails_buff,
                               TXT_title_streamDetails_perf,
                               TXT_stream_quality_1,
                               TXT_stream_initial_1,
                               TXT_stream_buff_1,
                               TXT_stream_perf_1,
                               TXT_stream_quality_2,
                               TXT_stream_initial_2,
                               TXT_stream_buff_2,
                               TXT_stream_perf_2,
                               TXT_stream_quality_3,
                               TXT_stream_initial_3,
                               TXT_stream_buff_3,
                               TXT_stream_perf_3}) {
        tableLabel->setText(placeholder);
    }
}

}  // namespace Ui
