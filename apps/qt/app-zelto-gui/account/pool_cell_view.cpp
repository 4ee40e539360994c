/*
 * Builds one row of the server choice and turns mouse events on it into calls on other pages. The
 * owner gives the cell its context first, then calls either setPool or setAutomatic; whether pool_
 * holds a value afterwards is what tells the two kinds of row apart on a click. The hover button
 * reports enter, leave and click back to the cell. Hovering drives the ring of the open server
 * list, while a click stores the choice in the controller, updates the speed page and may launch a
 * test. The list and the speed page are looked up at each event, not kept, and either may be
 * absent.
 */
#include "account/pool_cell_view.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QSizePolicy>
#include <QStringList>

#include "account/page_servers_list.h"
#include "app/controller/application_controller.h"
#include "app/window/main_window.h"
#include "app/window/window_objects.h"
#include "pages/page_speed_test.h"
#include "shell/display_helpers.h"
#include "shell/flag_picture.h"
#include "shell/form_child.h"
#include "shell/hover_sensitive_button.h"
#include "shell/style/app_fonts.h"
#include "shell/style/style_sheets.h"
#include "shell/translated_key.h"

// Named: a unity batch shares the anonymous namespace with its neighbours.
namespace pool_cell {

constexpr int kCellHeight = 35;
// The 3 pixels left of the cell's 35 belong to the separator, which starts at y 32.
constexpr int kStripHeight = 32;
constexpr QColor kBrightText{231, 231, 231};

// Empty and in QLabel's own format and alignment until the cell fills it.
QLabel* cellLabel(QWidget* parent, const char* name) {
    return shell::formLabel(parent, name, {},
                            {.text = {},
                             .format = Qt::AutoText,
                             .alignment = Qt::AlignLeft | Qt::AlignVCenter,
                             .interactive = false});
}

// The kind is lowered to match the resource names: "Basic" becomes ":/src/server_basic.png". A
// kind without a picture yields a null pixmap, and the label then shows nothing.
QString kindPicture(const std::string& kind) {
    return QStringLiteral(":/src/server_") + QString::fromStdString(kind).toLower() +
           QStringLiteral(".png");
}

QString flagPicture(const std::string& country) {
    return shell::flagPicturePath(QString::fromStdString(country));
}

// Null when there is no speed page or it has no server list at the moment, so callers must test
// the result each time.
PageServersList* openServerList() {
    PageSpeedTest* speedPage = app::windowObjects().speedPage;
    return speedPage != nullptr ? speedPage->serversList.data() : nullptr;
}

}  // namespace pool_cell

namespace Ui {

void PoolCellView::setupUi(QWidget* cell) {
    if (cell->objectName().isEmpty()) {
        cell->setObjectName("PoolCellView");
    }
    cell->resize(400, pool_cell::kCellHeight);
    cell->setMinimumSize(400, pool_cell::kCellHeight);
    // The width range of 400 to 800 holds only until fixWidth, which replaces both limits with one
    // width.
    cell->setMaximumSize(800, pool_cell::kCellHeight);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    cell->setSizePolicy(policy);
    QPalette palette = cell->palette();
    palette.setColor(QPalette::BrightText, pool_cell::kBrightText);
    cell->setPalette(palette);
    cell->setAutoFillBackground(false);
    cell->setWindowTitle("Form");

    // The button runs from x -2 to 402 over a 400-pixel cell; the cell clips its children, so the
    // button's left and right edges fall outside the visible row.
    BUTTON_cell = shell::formChild<QHoverSensitiveButton>(cell, "BUTTON_cell",
                                                          {-2, 0, 404, pool_cell::kStripHeight});
    BUTTON_cell->setFlat(true);
    BUTTON_cell->setText(QString());

    horizontal_chooseServer = shell::formChild<QWidget>(cell, "horizontal_chooseServer",
                                                        {0, 0, 400, pool_cell::kStripHeight});
    horizontal_chooseServer->setMinimumSize(0, 0);
    horizontalLayout = new QHBoxLayout(horizontal_chooseServer);
    horizontalLayout->setObjectName("horizontalLayout");
    horizontalLayout->setContentsMargins(5, 0, 5, 0);
    horizontalLayout->setSpacing(0);

    PICT_chooseServer = pool_cell::cellLabel(horizontal_chooseServer, "PICT_chooseServer");
    PICT_chooseServer->setFixedSize(33, 32);
    PICT_chooseServer->setScaledContents(true);
    PICT_chooseServer->setAlignment(Qt::AlignCenter);

    TXT_chooseServer = pool_cell::cellLabel(horizontal_chooseServer, "TXT_chooseServer");
    TXT_chooseServer->setTextFormat(Qt::PlainText);  // the web service's pool names
    TXT_chooseServer->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    TXT_chooseServer->setIndent(4);
    TXT_chooseServer->setText("server choice");

    LOGO_IPv6_chooseServer =
        pool_cell::cellLabel(horizontal_chooseServer, "LOGO_IPv6_chooseServer");
    LOGO_IPv6_chooseServer->setMinimumWidth(60);
    LOGO_IPv6_chooseServer->setMouseTracking(true);
    LOGO_IPv6_chooseServer->setTextFormat(Qt::RichText);
    LOGO_IPv6_chooseServer->setAlignment(Qt::AlignCenter);
    LOGO_IPv6_chooseServer->setMargin(-26);
    LOGO_IPv6_chooseServer->setText("&#xe04c;");

    FLAG_chooseServer = pool_cell::cellLabel(horizontal_chooseServer, "FLAG_chooseServer");
    FLAG_chooseServer->setFixedSize(24, 15);
    FLAG_chooseServer->setScaledContents(true);
    FLAG_chooseServer->setAlignment(Qt::AlignCenter);
    FLAG_chooseServer->setIndent(0);

    // The stretch factors share the width 1:8:1:2, but picture and flag have fixed sizes, so the
    // name gets most of a wider row. Hidden widgets take no room in the layout, which lets the
    // name also use the space of an absent sign or flag.
    horizontalLayout->addWidget(PICT_chooseServer, 1);
    horizontalLayout->addWidget(TXT_chooseServer, 8);
    horizontalLayout->addWidget(LOGO_IPv6_chooseServer, 1);
    horizontalLayout->addWidget(FLAG_chooseServer, 2);

    MISERY_band =
        shell::formChild<QFrame>(cell, "MISERY_band", {0, pool_cell::kStripHeight, 400, 3});
    MISERY_band->setFrameShape(QFrame::HLine);
    MISERY_band->setFrameShadow(QFrame::Plain);
    MISERY_band->setLineWidth(3);
    MISERY_band->setAutoFillBackground(false);

    // The strip has to lie over the button, or the button's face would cover the picture, name and
    // flag.
    BUTTON_cell->raise();
    horizontal_chooseServer->raise();
    MISERY_band->raise();
}

}  // namespace Ui

PoolCellView::PoolCellView(QWidget* parent)
    : QWidgetWithMouse(parent), ui(std::make_unique<Ui::PoolCellView>()) {
    ui->setupUi(this);
    Ui::PoolCellView& f = *ui;
    f.BUTTON_cell->setHoverTarget(this, QString());
    f.BUTTON_cell->setStyleSheet(shell::styleButtonLimeOutline);
    // The attribute also covers the strip's children. Without it the labels would catch the mouse
    // and the button underneath would get neither hover nor click.
    f.horizontal_chooseServer->setAttribute(Qt::WA_TransparentForMouseEvents);
    f.TXT_chooseServer->setStyleSheet(shell::styleTextDark);
    shell::AppFonts* fonts = shell::AppFonts::instance();
    shell::AppFonts::applyFont(f.PICT_chooseServer, fonts->regular(), 20);
    shell::AppFonts::applyFont(f.TXT_chooseServer, fonts->regular(), 11);
    shell::AppFonts::applyFont(f.LOGO_IPv6_chooseServer, fonts->icons(), 30);
    f.LOGO_IPv6_chooseServer->setStyleSheet(shell::styleTextBrightGreen);
    // Replaces the form's placeholder glyph with the one the cell shows; it needs the icon font
    // applied above.
    f.LOGO_IPv6_chooseServer->setText(QString(QChar(0xe04d)));
    f.MISERY_band->setStyleSheet(shell::styleTextLight);
}

PoolCellView::~PoolCellView() = default;

// The cell stores plain pointers and does not own them, so both objects must outlive it. A null
// controller is accepted: a click then changes only what is displayed.
void PoolCellView::setContext(app::ApplicationController* controllerIn,
                              app::MainWindow* mainWindowIn, int row) {
    controller = controllerIn;
    mainWindow = mainWindowIn;
    row_ = row;
}

void PoolCellView::setPool(const zelto::InfoPool& pool, int width) {
    Ui::PoolCellView& f = *ui;
    f.FLAG_chooseServer->setPixmap(QPixmap(pool_cell::flagPicture(pool.locationCountry())));
    f.TXT_chooseServer->setText(QString::fromStdString(pool.name()));
    f.PICT_chooseServer->setPixmap(QPixmap(pool_cell::kindPicture(pool.type())));
    fixWidth(width);
    f.LOGO_IPv6_chooseServer->setVisible(pool.ipV6());
    // The cell keeps its own copy for the later click, so the caller's pool need not live on after
    // this call.
    pool_ = pool.copy();
}

void PoolCellView::setAutomatic(int width) {
    Ui::PoolCellView& f = *ui;
    f.FLAG_chooseServer->hide();
    f.TXT_chooseServer->setText(shell::translatedKey(mainWindow, "AutomaticServerSelection"));
    f.PICT_chooseServer->setPixmap(QPixmap(QStringLiteral(":/src/server_basic.png")));
    fixWidth(width);
    f.LOGO_IPv6_chooseServer->hide();
    // An empty pool_ is what mouseClick reads as the automatic choice.
    pool_.reset();
}

// The cell's width is fixed first, and the strip then takes the width the cell really has. The
// strip is placed by hand and not by a layout of the cell, so it would not follow by itself.
void PoolCellView::fixWidth(int width) {
    setFixedWidth(width);
    ui->horizontal_chooseServer->setFixedWidth(this->width());
}

// The style changes even without an open list; only the ring depends on it. mouseLeave undoes
// both, so the two must be kept in step.
void PoolCellView::mouseEnter(QString) {
    if (PageServersList* list = pool_cell::openServerList()) {
        list->scheduleRing(row_);
    }
    ui->BUTTON_cell->setStyleSheet(shell::styleButtonLimeSelected);
}

void PoolCellView::mouseLeave(QString) {
    ui->BUTTON_cell->setStyleSheet(shell::styleButtonLimeOutline);
    if (PageServersList* list = pool_cell::openServerList()) {
        list->cancelRing();
    }
}

void PoolCellView::mouseClick(QString) {
    if (PageServersList* list = pool_cell::openServerList()) {
        list->setWaiting(false);
    }
    // The speed page closes the choice while showing it: the list and this
    // cell are deleted later, so what follows still runs on a live cell.
    PageSpeedTest* speedPage = app::windowObjects().speedPage;
    if (pool_) {
        // The description is used by position: entries 0 to 5 are texts for the speed page and
        // entry 6 is a flag, true only when it is exactly "1". It must therefore have at least
        // seven entries, in this order.
        const QStringList lines = shell::poolDescription(*pool_);
        if (controller != nullptr) {
            // The controller gets a copy of its own, so the choice survives the deletion of this
            // cell.
            controller->chosenPool = pool_->copy();
        }
        if (speedPage != nullptr) {
            speedPage->setServerDisplay(lines[0], lines[1], lines[2], lines[3], lines[4], lines[5],
                                        lines[6] == "1");
        }
    } else {
        if (speedPage != nullptr) {
            speedPage->setServerDisplay({}, {}, {}, {}, {}, {}, false);
        }
        if (controller != nullptr) {
            // No chosen pool stands for the automatic choice, so a pool picked earlier has to be
            // cleared.
            controller->chosenPool.reset();
        }
    }
    if (controller == nullptr) {
        return;
    }
    // Launching comes last, when the new choice is already stored and displayed. With any other
    // requested type the click only records the choice.
    if (controller->requestedTestType == app::ApplicationController::Full) {
        controller->launchTest("Full");
    } else if (controller->requestedTestType == app::ApplicationController::Speed) {
        controller->launchTest("Speed");
    }
}
