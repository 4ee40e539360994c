/*
 * Builds the window around the globe: a description band on top, a clipped zone to hold the globe,
 * a compact list and its pointer. The constructor does nearly all the work, first creating the
 * widgets with placeholder texts, then applying fonts and style sheets, and last writing the
 * translated texts. Positions are absolute, with no layouts, so changing one rectangle means
 * checking its neighbours. Callers reach the parts through the accessors and place the window with
 * showAt().
 */
#include "account/globe_window.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "account/globe/compact_list_server.h"
#include "app/stores/built_in_settings.h"
#include "app/window/main_window.h"
#include "shell/design_font.h"
#include "shell/form_child.h"
#include "shell/open_address.h"
#include "shell/style/app_fonts.h"
#include "shell/style/style_sheets.h"
#include "shell/svg_view.h"
#include "shell/translated_key.h"

namespace globe {
namespace {

constexpr char kLineStyle[] = "background-color: #EEE;";
constexpr char kDescBorder[] =
    "border-bottom: 1px solid #EEE;border-top: 0px;border-right: 0px;border-left: 0px;";

// The placeholder shows only until the constructor writes the translated text. The explicit indent
// replaces Qt's automatic one, which depends on the font and the frame.
QLabel* makeLabel(QWidget* parent, const char* name, QRect geometry, int pointSize,
                  Qt::Alignment alignment, const QString& placeholder) {
    QLabel* label = shell::formLabel(parent, name, geometry, shell::designFont(pointSize),
                                     {.text = placeholder,
                                      .format = Qt::AutoText,
                                      .alignment = alignment,
                                      .interactive = false});
    label->setIndent(4);
    return label;
}

QFrame* makeLine(QWidget* parent, const char* name, QRect geometry, QFrame::Shape shape,
                 QFrame::Shadow shadow) {
    auto* line = new QFrame(parent);
    line->setObjectName(name);
    line->setGeometry(geometry);
    line->setFrameShape(shape);
    line->setFrameShadow(shadow);
    line->setStyleSheet(kLineStyle);
    return line;
}

}  // namespace
}  // namespace globe

// The cast gives null for a parent of another class; the compact list and the translations below
// are handed this pointer.
NoBorder3D::NoBorder3D(QWidget* parent)
    : QWidget(parent), mainWindow_(qobject_cast<app::MainWindow*>(parent)) {
    // The application routes the mouse moves of this window's native window,
    // which Qt names after the widget plus "Window", to the globe: the globe
    // tracks no mouse itself and picks only when it repaints.
    setObjectName("NoBorder3D");
    resize(561, 568);
    setFont(shell::designFont());
    setStyleSheet("background-color:#F5F5FC");

    frame3D_ = new QFrame(this);
    frame3D_->setObjectName("FRAME_3D");
    frame3D_->setGeometry(10, 115, 551, 432);
    frame3D_->setFrameShape(QFrame::NoFrame);
    QFrame* bottomLine =
        globe::makeLine(frame3D_, "LINE_bottom3D", {0, 425, 551, 1}, QFrame::HLine, QFrame::Plain);
    // The globe sits at 1, 1 inside this zone; it starts 60 pixels above the
    // frame so the frame shows the globe's middle rows.
    zone3D_ = new QWidget(frame3D_);
    zone3D_->setObjectName("ZONE_3D");
    // Row 0 of the frame is row 60 of the zone, and the line at frame row 425 falls on zone row
    // 485, so zone rows 60 to 484 show above the line.
    zone3D_->setGeometry(0, -60, 549, 549);
    QFrame* leftLine =
        globe::makeLine(frame3D_, "LINE_left3D", {0, 1, 1, 425}, QFrame::VLine, QFrame::Sunken);
    auto* underBottom = new QWidget(frame3D_);
    underBottom->setObjectName("ZONE_under_bottom_line");
    underBottom->setGeometry(0, 426, 551, 20);
    // Each raise() puts its widget on top, so the zone must go first. In creation order alone it
    // would cover the bottom line, and the strip must end above the zone to hide what runs on
    // below the line.
    zone3D_->raise();
    bottomLine->raise();
    leftLine->raise();
    underBottom->raise();

    auto* desc = new QFrame(this);
    desc->setObjectName("ZONE_desc");
    // The band ends at row 115 (3 + 113 - 1), the first row of the 3D frame, so its bottom border
    // and the frame's top border share one row.
    desc->setGeometry(10, 3, 551, 113);
    desc->setFrameShape(QFrame::NoFrame);
    descZone_ = desc;
    title_ = globe::makeLabel(desc, "TXT_desc_title", {-4, -4, 541, 32}, 16,
                              Qt::AlignLeft | Qt::AlignVCenter, "server choice");
    subTitle_ = globe::makeLabel(desc, "TXT_desc_subTitle", {20, 20, 521, 71}, 12,
                                 Qt::AlignLeft | Qt::AlignTop, ".");
    subTitle_->setWordWrap(true);
    faiText_ = globe::makeLabel(desc, "TXT_desc_FAI", {0, 92, 351, 20}, 10,
                                Qt::AlignLeft | Qt::AlignVCenter, "server choice");
    faiButton_ = shell::formButton(desc, "BUTTON_FAI", {360, 91, 191, 21}, shell::designFont(16));
    faiButton_->setMinimumSize(0, 20);
    faiButton_->setMaximumSize(16777215, 100);
    faiButton_->setFlat(false);

    compactZone_ = new QWidget(this);
    compactZone_->setObjectName("ZONE_compactList");
    compactZone_->setGeometry(0, 30, 120, 80);
    pointer_ = new SVG(this);
    pointer_->setObjectName("TXT_philactere");
    pointer_->setGeometry(530, 530, 21, 12);

    compactList_ = new CompactListServer(compactZone_, mainWindow_);
    // Qt::Window makes this a top-level window although it has a parent, so showAt() takes screen
    // coordinates. Changing the flags also hides a widget, hence the show() there.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);

    const QFont regular = shell::AppFonts::instance()->regular();
    for (QLabel* label : {subTitle_, title_, faiText_}) {
        shell::AppFonts::applyFont(label, regular, 0);
    }
    shell::AppFonts::applyFont(faiButton_, regular, 0);

    faiButton_->setStyleSheet(shell::styleButtonLime);
    desc->setStyleSheet(shell::styleBackgroundLight + globe::kDescBorder);
    // Without a selector the rule also reaches the child widgets, unless their own sheet overrides
    // it.
    frame3D_->setStyleSheet("border: 1px solid #EEE;");
    for (QLabel* label : {subTitle_, title_, faiText_}) {
        label->setStyleSheet(shell::styleTextDark);
    }
    underBottom->setStyleSheet(shell::styleBackgroundLight);

    connect(faiButton_, &QPushButton::clicked, this, &NoBorder3D::getFAI);

    subTitle_->setText(shell::translatedKey(mainWindow_, "SelectServerPoolContent"));
    title_->setText(shell::translatedKey(mainWindow_, "BChooseYourServer"));
    // The window lists and switchers show it by this title.
    setWindowTitle(title_->text());
    faiText_->setText(shell::translatedKey(mainWindow_, "WannaHostServer"));
    faiButton_->setText(shell::translatedKey(mainWindow_, "ButtonHostServer"));
}

NoBorder3D::~NoBorder3D() = default;

void NoBorder3D::showAt(int x, int y, int width, int height) {
    setGeometry(x, y, width, height);
    show();
}

QWidget* NoBorder3D::globeZone() const {
    return zone3D_;
}

// The argument is the checked state that clicked() sends; it plays no part here.
void NoBorder3D::getFAI(bool) {
    shell::openWebAddress(app::built_in::siteUrl() + "/fr/host-server/");
}
