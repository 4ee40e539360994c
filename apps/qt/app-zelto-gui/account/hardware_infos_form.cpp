/*
 * Creates the panel's widgets and layouts and stores their pointers in the members of
 * Ui::HardwareInfos, which the panel class then fills. setupUi() places a border frame and two
 * columns at fixed positions, and inside each column nested box layouts share out the space by
 * stretch factors. The helpers in infos_form each build one kind of row and hand the new widgets
 * back through reference parameters. Widgets appear in the order they are added, so the order of
 * the calls is the order on screen. The labels carry placeholders until the panel class writes to
 * them.
 */
#include "account/hardware_infos_form.h"

#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPixmap>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

#include "shell/design_font.h"
#include "shell/form_child.h"

namespace Ui {
// Named: a unity batch shares the anonymous namespace with the other forms.
namespace infos_form {

constexpr int kHeadingPoints = 14;
constexpr int kGlyphPoints = 17;
constexpr int kTextPoints = 10;
constexpr Qt::Alignment kLeftBottom = Qt::AlignLeft | Qt::AlignBottom;
constexpr Qt::Alignment kLeftMiddle = Qt::AlignLeft | Qt::AlignVCenter;

using shell::designFont;
using shell::formChild;

template <typename Layout>
Layout* boxOf(QWidget* owner, const char* name, int leftMargin = 0, int spacing = 0) {
    // Passing the owner to the constructor installs the layout on it. A widget takes only one
    // layout, so call this once per widget.
    auto* layout = new Layout(owner);
    layout->setObjectName(name);
    layout->setSpacing(spacing);
    // Only the left margin varies: the rows under a heading pass 20 to be indented, and the others
    // start at the edge.
    layout->setContentsMargins(leftMargin, 0, 0, 0);
    return layout;
}

// A zone added to `into` with its stretch.
QWidget* zoneIn(QWidget* parent, QBoxLayout* into, const char* name, int stretch) {
    auto* zone = formChild<QWidget>(parent, name);
    zone->setFont(designFont());
    // Appends at the end of the layout. The stretch is a share relative to the other items: beside
    // a row of 1, a row of 2 gets about twice the height.
    into->addWidget(zone, stretch);
    return zone;
}

QLabel* labelIn(QWidget* parent, QBoxLayout* into, const char* name, int stretch,
                Qt::Alignment alignment, int points = kTextPoints) {
    auto* label = formChild<QLabel>(parent, name);
    label->setFont(designFont(points));
    // Plain: the values are the device's and the providers' names.
    label->setTextFormat(Qt::PlainText);
    label->setText(QStringLiteral("."));
    label->setAlignment(alignment);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    into->addWidget(label, stretch);
    return label;
}

// A value of the device rows and the interface rows.
void valueLook(QLabel* value, bool wrap) {
    value->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // An explicit minimum takes the place of the one Qt derives from the text. Without it a long
    // unwrapped value, such as a processor name, could demand its full width and squeeze the
    // title.
    value->setMinimumWidth(160);
    value->setWordWrap(wrap);
}

// The glyph of the OS or of the interface kind.
QLabel* glyphIn(QWidget* parent, QBoxLayout* into, const char* name) {
    QLabel* glyph = labelIn(parent, into, name, 0, kLeftBottom, kGlyphPoints);
    glyph->setMinimumWidth(25);
    // labelIn() has just made the label plain, which would show an entity such as "&#xe069;" as
    // typed. The format has to change for the panel class to set glyphs that way.
    glyph->setTextFormat(Qt::RichText);
    glyph->setMouseTracking(true);
    glyph->setText(QStringLiteral("X"));
    return glyph;
}

// A row with the glyph between its title and its value, indented by 20.
void glyphRow(QWidget* column, QBoxLayout* into, const char* zoneName, QWidget*& zone,
              const char* layoutName, QHBoxLayout*& layout, const char* titleName, int titleStretch,
              QLabel*& title, const char* glyphName, QLabel*& glyph, const char* valueName,
              int valueStretch, QLabel*& value, bool wrap) {
    // The references given for zone, layout, title, glyph and value are overwritten, so the caller
    // passes the members that should hold them.
    zone = zoneIn(column, into, zoneName, 2);
    layout = boxOf<QHBoxLayout>(zone, layoutName, 20);
    // The glyph has stretch 0 and the other two share what is left. In the device column 371 - 20
    // - 25 leaves 326, which 11 to 20 splits into about 116 and 210. The plain rows split 351 by 1
    // to 2, giving a title of 117, so the title widths nearly match. Size hints and minimum widths
    // can shift these figures.
    title = labelIn(zone, layout, titleName, titleStretch, kLeftBottom);
    glyph = glyphIn(zone, layout, glyphName);
    value = labelIn(zone, layout, valueName, valueStretch, kLeftBottom);
    valueLook(value, wrap);
}

QFrame* column(QWidget* panel, const char* name, QRect geometry) {
    auto* frame = formChild<QFrame>(panel, name);
    // The panel has no layout of its own, so this rectangle stays as set; only the contents of the
    // column are laid out.
    frame->setGeometry(geometry);
    frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    frame->setMinimumWidth(280);
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFont(designFont());
    return frame;
}

// A heading row: the title in the left third.
QLabel* heading(QWidget* parent, QBoxLayout* into, const char* zoneName, int stretch,
                QWidget*& zone, const char* layoutName, QHBoxLayout*& layout,
                const char* labelName) {
    zone = zoneIn(parent, into, zoneName, stretch);
    layout = boxOf<QHBoxLayout>(zone, layoutName);
    QLabel* title = labelIn(zone, layout, labelName, 1, Qt::AlignCenter, kHeadingPoints);
    // The Ignored policy drops the 40 as a width hint, so the spacer takes its width from the
    // stretch alone.
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Ignored, QSizePolicy::Minimum));
    // addItem() takes no stretch, so it is set afterwards by index: the title is item 0 and the
    // spacer item 1. With 1 to 2, a 371 wide column gives the title about 124.
    layout->setStretch(1, 2);
    return title;
}

// The family mark and its blue line at the left of an address block.
void familyMark(QWidget* block, QBoxLayout* into, const char* zoneName, QWidget*& zone,
                const char* layoutName, QHBoxLayout*& layout, const char* logoName, QLabel*& logo,
                const QString& picture, const char* lineName, QFrame*& line,
                const char* formColour) {
    zone = zoneIn(block, into, zoneName, 1);
    // Equal minimum and maximum fix the width at 20, whatever the stretch. The rest of the block
    // goes to the address columns beside it.
    zone->setMinimumWidth(20);
    zone->setMaximumWidth(20);
    layout = boxOf<QHBoxLayout>(zone, layoutName);
    logo = formChild<QLabel>(zone, logoName);
    logo->setMinimumWidth(10);
    logo->setMaximumWidth(10);
    logo->setPixmap(QPixmap(picture));
    // The picture keeps its own size and is not fitted to the 10 pixel wide label.
    logo->setScaledContents(false);
    layout->addWidget(logo);
    line = formChild<QFrame>(zone, lineName);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(1);
    line->setMidLineWidth(0);
    line->setMinimumWidth(1);
    line->setMaximumWidth(1);
    // Caps the line below the nominal height of its block, which is about 51 (4 of 15 shares of
    // 191).
    line->setMaximumHeight(45);
    // Only a first colour: the constructor of the panel class sets another style sheet on this
    // line, which replaces it.
    line->setStyleSheet(QString::fromLatin1(formColour));
    layout->addWidget(line);
}

// One address row: a title and its value, with their stretches.
void addressRow(QWidget* parent, QBoxLayout* into, const char* zoneName, QWidget*& zone,
                const char* layoutName, QHBoxLayout*& layout, const char* titleName, QLabel*& title,
                const char* valueName, QLabel*& value, int valueStretch) {
    zone = zoneIn(parent, into, zoneName, 1);
    layout = boxOf<QHBoxLayout>(zone, layoutName);
    title = labelIn(zone, layout, titleName, 1, kLeftBottom);
    // With a null name the row gets a title only and `value` is left untouched. The provider rows
    // use this and then append their flag and name to the same layout.
    if (valueName != nullptr) {
        value = labelIn(zone, layout, valueName, valueStretch, kLeftBottom);
        value->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // Zero means no explicit minimum, so unlike in valueLook() the minimum width follows from
        // the text.
        value->setMinimumSize(0, 0);
    }
}

// The provider's value: the flag in a column of its own, then the name.
void providerDetails(QWidget* row, QHBoxLayout* rowLayout, int stretch, const char* zoneName,
                     QWidget*& zone, const char* layoutName, QHBoxLayout*& layout,
                     const char* flagZoneName, QWidget*& flagZone, const char* flagLayoutName,
                     QVBoxLayout*& flagLayout, const char* flagName, QLabel*& flag,
                     const char* valueName, QLabel*& value) {
    // Appends to a row that addressRow() has already made, so it has to be called after it; the
    // details then stand to the right of the title.
    zone = zoneIn(row, rowLayout, zoneName, stretch);
    layout = boxOf<QHBoxLayout>(zone, layoutName, 0, 5);
    flagZone = zoneIn(zone, layout, flagZoneName, 0);
    // The flag's column keeps its 21 pixels even when there is no flag, so the provider name does
    // not move when one appears or goes.
    flagZone->setMinimumWidth(21);
    flagZone->setMaximumWidth(21);
    flagLayout = boxOf<QVBoxLayout>(flagZone, flagLayoutName);
    flag = labelIn(flagZone, flagLayout, flagName, 0, kLeftMiddle);
    // Removes the "." that labelIn() writes, which would otherwise stand where the flag goes until
    // the first network data.
    flag->setText(QString());
    // The same size as the panel class scales the flag pictures to; change both together.
    flag->setFixedSize(21, 15);
    flag->setScaledContents(true);
    value = labelIn(zone, layout, valueName, 0, kLeftBottom);
    value->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    value->setMinimumSize(0, 0);
}

}  // namespace infos_form

// Call it once, on a panel without children from an earlier call, before any member is read. The
// panel becomes the root of the widget tree, so Qt deletes the widgets with it and this class
// frees nothing.
void HardwareInfos::setupUi(QWidget* panel) {
    using namespace infos_form;
    // A name the caller has already given is kept.
    if (panel->objectName().isEmpty()) {
        panel->setObjectName("HardwareInfos");
    }
    // The columns below depend on this size: the device column covers 0 to 370 and the network
    // column 380 to 960, which leaves a gap of 9 between them and 10 at the right.
    panel->resize(971, 200);
    panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    panel->setFont(designFont());
    panel->setWindowTitle(QStringLiteral("Form"));

    // Created first, so it lies under the two columns.
    ZONE_hardwareInfos_border = formChild<QFrame>(panel, "ZONE_hardwareInfos_border");
    ZONE_hardwareInfos_border->setGeometry(0, 0, 971, 200);
    ZONE_hardwareInfos_border->setFrameShape(QFrame::Box);
    ZONE_hardwareInfos_border->setFrameShadow(QFrame::Plain);

    // The device.
    ZONE_hardware_infos = column(panel, "ZONE_hardware_infos", {0, 0, 371, 191});
    // The shares add up to 11: 2 for the heading, 2 for the glyph row, 1 for each of the six plain
    // rows and 1 for the final spacer. Of 191 pixels a plain row thus gets about 17, before size
    // hints.
    VL_hard = boxOf<QVBoxLayout>(ZONE_hardware_infos, "VL_hard");
    TXT_hardTitle = heading(ZONE_hardware_infos, VL_hard, "ZONE_hardTitle", 2, ZONE_hardTitle,
                            "HL_hard_title", HL_hard_title, "TXT_hardTitle");
    glyphRow(ZONE_hardware_infos, VL_hard, "ZONE_hard_0", ZONE_hard_0, "HL_hard_0", HL_hard_0,
             "TITLE_hard_0", 11, TITLE_hard_0, "LOGO_hard_0", LOGO_hard_0, "TXT_hard_0", 20,
             TXT_hard_0, false);

    // Describes one plain row: the object names to give and the addresses of the members that
    // receive the pointers.
    struct DeviceRow {
        const char* zone;
        const char* layout;
        const char* title;
        const char* value;
        QWidget** zoneOut;
        QHBoxLayout** layoutOut;
        QLabel** titleOut;
        QLabel** valueOut;
    };
    const DeviceRow rows[] = {
        {"ZONE_hard_1", "HL_hard_1", "TITLE_hard_1", "TXT_hard_1", &ZONE_hard_1, &HL_hard_1,
         &TITLE_hard_1, &TXT_hard_1},
        {"ZONE_hard_2", "HL_hard_2", "TITLE_hard_2", "TXT_hard_2", &ZONE_hard_2, &HL_hard_2,
         &TITLE_hard_2, &TXT_hard_2},
        {"ZONE_hard_3", "HL_hard_3", "TITLE_hard_3", "TXT_hard_3", &ZONE_hard_3, &HL_hard_3,
         &TITLE_hard_3, &TXT_hard_3},
        {"ZONE_hard_4", "HL_hard_4", "TITLE_hard_4", "TXT_hard_4", &ZONE_hard_4, &HL_hard_4,
         &TITLE_hard_4, &TXT_hard_4},
        {"ZONE_hard_5", "HL_hard_5", "TITLE_hard_5", "TXT_hard_5", &ZONE_hard_5, &HL_hard_5,
         &TITLE_hard_5, &TXT_hard_5},
        {"ZONE_hard_6", "HL_hard_6", "TITLE_hard_6", "TXT_hard_6", &ZONE_hard_6, &HL_hard_6,
         &TITLE_hard_6, &TXT_hard_6},
    };
    // The table order is the order on screen. To add a row, extend the table and declare its four
    // members; the shares of the column then change too.
    for (const DeviceRow& row : rows) {
        QWidget* zone = zoneIn(ZONE_hardware_infos, VL_hard, row.zone, 1);
        QHBoxLayout* layout = boxOf<QHBoxLayout>(zone, row.layout, 20);
        QLabel* title = labelIn(zone, layout, row.title, 1, kLeftBottom);
        QLabel* value = labelIn(zone, layout, row.value, 2, kLeftBottom);
        valueLook(value, false);
        *row.zoneOut = zone;
        *row.layoutOut = layout;
        *row.titleOut = title;
        *row.valueOut = value;
    }
    VL_hard->addItem(new QSpacerItem(20, 14, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // The spacer has just been added, so it is the last item, index 8 of 9. This must run before
    // anything else is appended to the column.
    VL_hard->setStretch(VL_hard->count() - 1, 1);

    // The network.
    ZONE_network_infos = column(panel, "ZONE_network_infos", {380, 0, 581, 191});
    // The shares are 3, 2, 2, 4 and 4, 15 in all, so each address block gets about 51 of the 191
    // pixels and each of its three rows about 17.
    VL_net = boxOf<QVBoxLayout>(ZONE_network_infos, "VL_net");
    TXT_netTitle = heading(ZONE_network_infos, VL_net, "ZONE_netTitle", 3, ZONE_netTitle,
                           "HL_net_title", HL_net_title, "TXT_netTitle");
    glyphRow(ZONE_network_infos, VL_net, "ZONE_net_type", ZONE_net_type, "HL_net_0", HL_net_0,
             "TITLE_net_type", 1, TITLE_net_type, "LOGO_net_type", LOGO_net_type, "TXT_net_type", 4,
             TXT_net_type, true);
    // This row has no glyph and is centred vertically, but it keeps the 20 indent and the 1 to 4
    // split of the row above.
    ZONE_net_interface = zoneIn(ZONE_network_infos, VL_net, "ZONE_net_interface", 2);
    HL_net_1 = boxOf<QHBoxLayout>(ZONE_net_interface, "HL_net_1", 20);
    TITLE_net_interface =
        labelIn(ZONE_net_interface, HL_net_1, "TITLE_net_interface", 1, kLeftMiddle);
    TITLE_net_interface->setWordWrap(true);
    TXT_net_interface = labelIn(ZONE_net_interface, HL_net_1, "TXT_net_interface", 4, kLeftMiddle);
    valueLook(TXT_net_interface, true);

    // IPv4: provider, system and reverse name on the left; local address,
    // gateway and public address on the right.
    ZONE_net_ipv4 = zoneIn(ZONE_network_infos, VL_net, "ZONE_net_ipv4", 4);
    HL_net_ipv4 = boxOf<QHBoxLayout>(ZONE_net_ipv4, "HL_net_ipv4");
    familyMark(ZONE_net_ipv4, HL_net_ipv4, "ZONE_net_ipv4_title", ZONE_net_ipv4_title,
               "HL_net_ipv4_title", HL_net_ipv4_title, "LOGO_ipv4", LOGO_ipv4,
               QStringLiteral(":/src/ipv4.png"), "LINE_ipv4_title", LINE_ipv4_title,
               "background-color:#F0F");
    // Left and right share what the 20 wide mark leaves: 581 - 20 is 561, split 6 to 3 into 374
    // and 187.
    ZONE_net_ipv4_left = zoneIn(ZONE_net_ipv4, HL_net_ipv4, "ZONE_net_ipv4_left", 6);
    VL_net_ipv4_left = boxOf<QVBoxLayout>(ZONE_net_ipv4_left, "VL_net_ipv4_left");
    // A reference parameter needs a variable to bind to. It stays null, as both calls that pass it
    // give no value name.
    QLabel* unused = nullptr;
    addressRow(ZONE_net_ipv4_left, VL_net_ipv4_left, "ZONE_net_ipv4_isp", ZONE_net_ipv4_isp,
               "HL_net_ipv4_isp", HL_net_ipv4_isp, "TITLE_net_ipv4_isp", TITLE_net_ipv4_isp,
               nullptr, unused, 0);
    // The stretch of 2 equals that of the values in the next two rows, so the provider lines up
    // with them.
    providerDetails(ZONE_net_ipv4_isp, HL_net_ipv4_isp, 2, "ZONE_net_ipv4_isp_details",
                    ZONE_net_ipv4_isp_details, "HL_net_ipv4_isp_details", HL_net_ipv4_isp_details,
                    "ZONE_net_ipv4_isp_flag", ZONE_net_ipv4_isp_flag, "VL_net_ipv4_isp_flag",
                    VL_net_ipv4_isp_flag, "FLAG_net_ipv4_isp", FLAG_net_ipv4_isp,
                    "TXT_net_ipv4_isp", TXT_net_ipv4_isp);
    addressRow(ZONE_net_ipv4_left, VL_net_ipv4_left, "ZONE_net_ipv4_asn", ZONE_net_ipv4_asn,
               "HL_net_ipv4_asn", HL_net_ipv4_asn, "TITLE_net_ipv4_asn", TITLE_net_ipv4_asn,
               "TXT_net_ipv4_asn", TXT_net_ipv4_asn, 2);
    addressRow(ZONE_net_ipv4_left, VL_net_ipv4_left, "ZONE_net_ipv4_reverse", ZONE_net_ipv4_reverse,
               "HL_net_ipv4_reverse", HL_net_ipv4_reverse, "TITLE_net_ipv4_reverse",
               TITLE_net_ipv4_reverse, "TXT_net_ipv4_reverse", TXT_net_ipv4_reverse, 2);
    ZONE_net_ipv4_right = zoneIn(ZONE_net_ipv4, HL_net_ipv4, "ZONE_net_ipv4_right", 3);
    verticalLayout_2 = boxOf<QVBoxLayout>(ZONE_net_ipv4_right, "verticalLayout_2");
    addressRow(ZONE_net_ipv4_right, verticalLayout_2, "ZONE_net_ipv4_local", ZONE_net_ipv4_local,
               "HL_net_7", HL_net_7, "TITLE_net_ipv4_local", TITLE_net_ipv4_local,
               "TXT_net_ipv4_local", TXT_net_ipv4_local, 1);
    addressRow(ZONE_net_ipv4_right, verticalLayout_2, "ZONE_net_ipv4_gateway",
               ZONE_net_ipv4_gateway, "HL_net_ipv4_right", HL_net_ipv4_right,
               "TITLE_net_ipv4_gateway", TITLE_net_ipv4_gateway, "TXT_net_ipv4_gateway",
               TXT_net_ipv4_gateway, 1);
    addressRow(ZONE_net_ipv4_right, verticalLayout_2, "ZONE_net_ipv4_ip", ZONE_net_ipv4_ip,
               "HL_net_4", HL_net_4, "TITLE_net_ipv4_ip", TITLE_net_ipv4_ip, "TXT_net_ipv4_ip",
               TXT_net_ipv4_ip, 1);

    // IPv6: provider, system and public address.
    ZONE_net_ipv6 = zoneIn(ZONE_network_infos, VL_net, "ZONE_net_ipv6", 4);
    HL_net_ipv6 = boxOf<QHBoxLayout>(ZONE_net_ipv6, "HL_net_ipv6");
    familyMark(ZONE_net_ipv6, HL_net_ipv6, "ZONE_net_ipv6_title", ZONE_net_ipv6_title,
               "HL_net_ipv6_title", HL_net_ipv6_title, "LOGO_ipv6", LOGO_ipv6,
               QStringLiteral(":/src/ipv6.png"), "LINE_ipv6_title", LINE_ipv6_title,
               "background-color:#FF0");
    ZONE_net_ipv6_details = zoneIn(ZONE_net_ipv6, HL_net_ipv6, "ZONE_net_ipv6_details", 6);
    // Some members used in this block have ipv4 in their names, but they belong to the IPv6 rows:
    // this one, HL_net_ipv4_isp_details_2 and VL_net_ipv4_isp_flag_2.
    VL_net_ipv4_left_2 = boxOf<QVBoxLayout>(ZONE_net_ipv6_details, "VL_net_ipv4_left_2");
    addressRow(ZONE_net_ipv6_details, VL_net_ipv4_left_2, "ZONE_net_ipv6_isp", ZONE_net_ipv6_isp,
               "HL_net_ipv6_isp", HL_net_ipv6_isp, "TITLE_net_ipv6_isp", TITLE_net_ipv6_isp,
               nullptr, unused, 0);
    // All three IPv6 values use a stretch of 5 against 1 for the title, so they too start in one
    // column.
    providerDetails(ZONE_net_ipv6_isp, HL_net_ipv6_isp, 5, "ZONE_net_ipv6_isp_details",
                    ZONE_net_ipv6_isp_details, "HL_net_ipv4_isp_details_2",
                    HL_net_ipv4_isp_details_2, "ZONE_net_ipv6_isp_flag", ZONE_net_ipv6_isp_flag,
                    "VL_net_ipv4_isp_flag_2", VL_net_ipv4_isp_flag_2, "FLAG_net_ipv6_isp",
                    FLAG_net_ipv6_isp, "TXT_net_ipv6_isp", TXT_net_ipv6_isp);
    addressRow(ZONE_net_ipv6_details, VL_net_ipv4_left_2, "ZONE_net_ipv6_asn", ZONE_net_ipv6_asn,
               "HL_net_ipv6_asn", HL_net_ipv6_asn, "TITLE_net_ipv6_asn", TITLE_net_ipv6_asn,
               "TXT_net_ipv6_asn", TXT_net_ipv6_asn, 5);
    TXT_net_ipv6_asn->setWordWrap(true);
    addressRow(ZONE_net_ipv6_details, VL_net_ipv4_left_2, "ZONE_net_ipv6_public",
               ZONE_net_ipv6_public, "horizontalLayout", horizontalLayout, "TITLE_net_ipv6_public",
               TITLE_net_ipv6_public, "TXT_net_ipv6_public", TXT_net_ipv6_public, 5);
    TXT_net_ipv6_public->setWordWrap(true);

    // The network titles: first at least 100 wide, then at most 70.
    for (QLabel* title :
         {TITLE_net_type, TITLE_net_interface, TITLE_net_ipv4_isp, TITLE_net_ipv4_asn,
          TITLE_net_ipv4_reverse, TITLE_net_ipv6_isp, TITLE_net_ipv6_asn, TITLE_net_ipv6_public}) {
        title->setMinimumSize(100, 0);
        title->setMaximumSize(70, QWIDGETSIZE_MAX);
    }

    // Connects slots of the panel named on_<object>_<signal> to its children. It finds them by
    // object name, so it has to come after all of them are created and named.
    QMetaObject::connectSlotsByName(panel);
}

}  // namespace Ui
