/*
 * Builds the account page by hand with fixed coordinates and no layout. Small helpers create
 * labels, edits and buttons with shared defaults, and setupUi places them in three zones that are
 * siblings above a background of the page's full size. Child coordinates count from the corner of
 * their zone, so moving a zone moves its contents. The tab order comes last, because it needs the
 * widgets to exist.
 */
#include "account/page_account_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "shell/design_font.h"
#include "shell/form_child.h"
#include "shell/progress_bar.h"

namespace {

// Text stands at the bottom left unless told otherwise, so that a caption sits right on top of the
// field below it. The format is guessed from the text until a caller fixes it.
QLabel* accountLabel(QWidget* parent, const char* name, QRect geometry, int points,
                     Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignBottom) {
    return shell::formLabel(parent, name, geometry, shell::designFont(points),
                            {.format = Qt::AutoText, .alignment = alignment});
}

// The three password fields pass the Password echo mode, which hides the characters on screen
// only; text() still returns what was typed.
QLineEdit* accountEdit(QWidget* parent, const char* name, QRect geometry,
                       QLineEdit::EchoMode echo = QLineEdit::Normal) {
    auto* edit = shell::formChild<QLineEdit>(parent, name, geometry, shell::designFont(14));
    edit->setEchoMode(echo);
    return edit;
}

// The button starts without a text; the page sets one fitted to the width given here.
QPushButton* accountButton(QWidget* parent, const char* name, QRect geometry) {
    return shell::formButton(parent, name, geometry, shell::designFont(15));
}

}  // namespace

// Meant for one call per page: a second would build another tree over the first and redirect the
// pointers to it.
void Ui_PageAccount::setupUi(QWidget* page) {
    if (page->objectName().isEmpty()) {
        page->setObjectName("PageAccount");
    }
    page->resize(1000, 550);
    page->setWindowTitle(QStringLiteral("Form"));

    // Created bottom to top, as they stack.
    ZONE_background = shell::formChild<QWidget>(page, "ZONE_background", {0, 0, 1000, 550});

    // The left column spans x 10 to 490 and the creation zone starts at 500, which leaves a gap of
    // 9 pixels. The same gap separates this zone, ending at y 210, from the one below at 220.
    ZONE_login = shell::formChild<QWidget>(page, "ZONE_login", {10, 10, 481, 201});
    TXT_TITLE_login = accountLabel(ZONE_login, "TXT_TITLE_login", {10, 0, 311, 31}, 14);
    TXT_TITLE_login->setTextInteractionFlags(Qt::NoTextInteraction);
    INPUT_login = accountEdit(ZONE_login, "INPUT_login", {10, 30, 461, 31});
    TXT_TITLE_passwrd = accountLabel(ZONE_login, "TXT_TITLE_passwrd", {10, 70, 311, 31}, 14);
    TXT_TITLE_passwrd->setTextInteractionFlags(Qt::NoTextInteraction);
    INPUT_passwrd =
        accountEdit(ZONE_login, "INPUT_passwrd", {10, 100, 461, 31}, QLineEdit::Password);
    // Ends flush with the fields above: 300 + 171 and 10 + 461 both give 471.
    BUTTON_connect = accountButton(ZONE_login, "BUTTON_connect", {300, 150, 171, 40});

    ZONE_explain = shell::formChild<QWidget>(page, "ZONE_explain", {10, 220, 481, 331});
    TXT_TITLE_why = accountLabel(ZONE_explain, "TXT_TITLE_why", {10, 3, 461, 21}, 16,
                                 Qt::AlignLeft | Qt::AlignVCenter);
    TXT_why_html = accountLabel(ZONE_explain, "TXT_why_html", {10, 33, 461, 291}, 12,
                                Qt::AlignLeft | Qt::AlignTop);
    // The page fills this label with HTML from the translations, so the format is fixed and not
    // left to detection.
    TXT_why_html->setTextFormat(Qt::RichText);
    TXT_why_html->setWordWrap(true);
    TXT_why_html->setMouseTracking(true);
    TXT_why_html->setTextInteractionFlags(Qt::NoTextInteraction);

    ZONE_create = shell::formChild<QWidget>(page, "ZONE_create", {500, 10, 491, 541});
    TXT_TITLE_create = accountLabel(ZONE_create, "TXT_TITLE_create", {0, 0, 471, 31}, 20,
                                    Qt::AlignLeft | Qt::AlignVCenter);
    TXT_TITLE_create->setTextInteractionFlags(Qt::NoTextInteraction);
    TXT_SUBTITLE_create = accountLabel(ZONE_create, "TXT_SUBTITLE_create", {0, 25, 471, 31}, 14);
    TXT_SUBTITLE_create->setWordWrap(true);
    // Caption and field repeat every 70 pixels: captions at 60, 130 and 200, fields 40 lower. The
    // height of 41 and the font size of 15 are repeated in PageAccount::retranslate and have to be
    // changed together with it.
    TXT_TITLE_name = accountLabel(ZONE_create, "TXT_TITLE_name", {0, 60, 461, 41}, 15);
    // The creation captions wrap because they also carry error messages, which can need several
    // lines.
    TXT_TITLE_name->setWordWrap(true);
    INPUT_name = accountEdit(ZONE_create, "INPUT_name", {0, 100, 461, 31});
    TXT_TITLE_email = accountLabel(ZONE_create, "TXT_TITLE_email", {0, 130, 461, 41}, 15);
    TXT_TITLE_email->setWordWrap(true);
    INPUT_email = accountEdit(ZONE_create, "INPUT_email", {0, 170, 461, 31});
    TXT_TITLE_pwd = accountLabel(ZONE_create, "TXT_TITLE_pwd", {0, 200, 461, 41}, 15);
    // Whatever is put in this caption is read as markup, whereas the other creation captions leave
    // that to detection.
    TXT_TITLE_pwd->setTextFormat(Qt::RichText);
    TXT_TITLE_pwd->setWordWrap(true);
    INPUT_pwd = accountEdit(ZONE_create, "INPUT_pwd", {0, 240, 461, 31}, QLineEdit::Password);
    // Sits directly under the password field, 240 + 31 = 271, at the same width. Its 5 pixels push
    // the next pair down: the confirmation caption is at 275 where the 70 pixel step alone would
    // give 270.
    GRAPH_pwd_force =
        shell::formChild<ProgressBar>(ZONE_create, "GRAPH_pwd_force", {0, 271, 461, 5});
    GRAPH_pwd_force->setMaximumSize(65553, 5);
    GRAPH_pwd_force->setFrameShape(QFrame::NoFrame);
    // The bar is a graphics view, and scroll bars would cover a strip only 5 pixels high.
    // Interaction and drops are switched off because it only displays.
    GRAPH_pwd_force->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GRAPH_pwd_force->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GRAPH_pwd_force->setInteractive(false);
    GRAPH_pwd_force->setAcceptDrops(false);
    TXT_TITLE_confirm = accountLabel(ZONE_create, "TXT_TITLE_confirm", {0, 275, 461, 41}, 15);
    TXT_TITLE_confirm->setWordWrap(true);
    INPUT_confirm =
        accountEdit(ZONE_create, "INPUT_confirm", {0, 315, 461, 31}, QLineEdit::Password);
    TXT_TITLE_timeZone = accountLabel(ZONE_create, "TXT_TITLE_timeZone", {0, 355, 471, 31}, 14);
    TXT_TITLE_timeZone->setWordWrap(true);
    LIST_timeZones = shell::formChild<QComboBox>(ZONE_create, "LIST_timeZones", {0, 385, 341, 41});
    // The font is set separately, as this child is created without one. The entries come from
    // PageAccount::fillTimeZones.
    LIST_timeZones->setFont(shell::designFont(15));
    LIST_timeZones->setFrame(false);
    LIST_timeZones->setCursor(Qt::PointingHandCursor);
    BOX_stay = shell::formChild<QCheckBox>(ZONE_create, "BOX_stay", {0, 440, 21, 21});
    // The box has no text of its own. Its caption is the separate label beside it, which can wrap
    // where the text of a check box cannot.
    BOX_stay->setText(QString());
    // Starts unticked, so a registration asks for news only if the user ticks it.
    BOX_stay->setChecked(false);
    BOX_stay->setTristate(false);
    BOX_stay->setAutoFillBackground(false);
    BOX_stay->setCursor(Qt::PointingHandCursor);
    TXT_stay =
        accountLabel(ZONE_create, "TXT_stay", {25, 442, 431, 21}, 14, Qt::AlignLeft | Qt::AlignTop);
    TXT_stay->setWordWrap(true);
    BUTTON_create = accountButton(ZONE_create, "BUTTON_create", {0, 490, 221, 40});

    // Each call puts its second widget after its first, so the pairs have to stay chained in this
    // order. To insert a field, split the pair around it into two calls.
    QWidget::setTabOrder(INPUT_login, INPUT_passwrd);
    QWidget::setTabOrder(INPUT_passwrd, BUTTON_connect);
    QWidget::setTabOrder(BUTTON_connect, INPUT_name);
    QWidget::setTabOrder(INPUT_name, INPUT_email);
    QWidget::setTabOrder(INPUT_email, INPUT_pwd);
    QWidget::setTabOrder(INPUT_pwd, INPUT_confirm);
    QWidget::setTabOrder(INPUT_confirm, LIST_timeZones);
    QWidget::setTabOrder(LIST_timeZones, BOX_stay);
    QWidget::setTabOrder(BOX_stay, BUTTON_create);
    QWidget::setTabOrder(BUTTON_create, GRAPH_pwd_force);
}
