/*
 * Shows a result's picture and addresses and opens them, or a social network's share page, on a
 * click. The constructor builds the form, styles it and connects the buttons; setShare then stores
 * the addresses and has drawShare put them on the link buttons and start loading the picture.
 * Loading ends in stopLoading, reached from the picture's callback, from a failed network reply or
 * at once when there is no picture address. The click handlers read the stored addresses, not the
 * button texts.
 */
#include "results/share_view.h"

#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>

#include "app/controller/application_controller.h"
#include "app/stores/built_in_settings.h"
#include "app/stores/settings_database.h"
#include "app/window/main_window.h"
#include "results/share_address.h"
#include "shell/display_helpers.h"
#include "shell/loader.h"
#include "shell/open_address.h"
#include "shell/picture.h"
#include "shell/style/app_fonts.h"
#include "shell/style/palette.h"
#include "shell/style/program_texts.h"
#include "shell/style/style_sheets.h"
#include "shell/svg_view.h"

ShareView::ShareView(QWidget* parent, app::MainWindow* mainWindow,
                     app::ApplicationController* controller)
    : QWidget(parent), ui(std::make_unique<Ui::ShareView>()), mainWindow(mainWindow) {
    Ui::ShareView& f = *ui;
    f.setupUi(this);
    // Without a controller or settings store the language keeps its initial value; it is needed
    // only for the first network's dialog address.
    if (controller != nullptr && controller->settingsStore != nullptr) {
        language = controller->settingsStore->value(QStringLiteral("Lang"));
    }

    const QStringList whiteFill{QStringLiteral("fill=\"#FFFFFF\"")};
    const QStringList plainFill{QStringLiteral("fill=\"") + shell::svgFillMarker +
                                QStringLiteral("\"")};
    f.GRAPH_ZWRT->load(QStringLiteral("ZWRT"), whiteFill, plainFill, true);
    f.GRAPH_ZWRB->load(QStringLiteral("ZWRB"), whiteFill, plainFill, true);

    for (QLabel* grey : {f.LOGO_result_link, f.LOGO_result_link_png, f.TXT_share}) {
        grey->setStyleSheet(shell::styleTextGrey);
    }
    f.TXT_loading->setStyleSheet(shell::styleTextDark);
    // The left padding keeps the text clear of the icon lying over the button: the button starts
    // at x 229, and 1 of border plus 26 of padding put the text at 256, while the icon ends before
    // 255.
    const QString linkStyle =
        QStringLiteral(
            "QPushButton{padding-left:26px;text-align: left;"
            "border-style:solid;border-color:") +
        shell::colorToRgbText(shell::colorLightGrey) + QStringLiteral(";border-width:1px;color:") +
        shell::colorToRgbText(shell::colorDark) + QStringLiteral(";outline: none;}");
    f.BUTTON_result_link->setStyleSheet(linkStyle);
    f.BUTTON_result_link_png->setStyleSheet(linkStyle);

    shell::AppFonts* fonts = shell::AppFonts::instance();
    // The row icons are code points of the icon font and need that font to show as pictures; the
    // texts below take the regular one.
    for (QWidget* icon : {f.LOGO_result_link, f.LOGO_result_link_png}) {
        shell::AppFonts::applyFont(icon, fonts->icons(), 0);
    }
    for (QWidget* text : std::initializer_list<QWidget*>{f.TXT_share, f.BUTTON_result_link_png,
                                                         f.BUTTON_result_link, f.TXT_loading}) {
        shell::AppFonts::applyFont(text, fonts->regular(), 0);
    }
    f.PICT_result_share->setStyleSheet(
        QStringLiteral("QLabel{border-style:solid;border-color:#000000;border-width:1px}"));

    connect(f.BUTTON_facebook, &QPushButton::released, this, &ShareView::shareFB);
    connect(f.BUTTON_twitter, &QPushButton::released, this, &ShareView::shareTW);
    connect(f.BUTTON_result_link_png, &QPushButton::released, this, &ShareView::openPng);
    connect(f.BUTTON_result_link, &QPushButton::released, this, &ShareView::openUrl);
    // The picture label reports only pictures that arrive; a failed download
    // must end the loader too. The label's own network access manager
    // answers every request it makes.
    if (auto* network = f.PICT_result_share->findChild<QNetworkAccessManager*>()) {
        connect(network, &QNetworkAccessManager::finished, this, &ShareView::pictureReplied);
    }

    // The main window is used here and in drawShare without a null check, so unlike the controller
    // it must be given.
    f.TXT_share->setText(mainWindow->translateKey(QStringLiteral("BShare")).toUpper());
}

// Defined where Ui::ShareView is a complete type, which the unique_ptr needs to delete the form.
ShareView::~ShareView() = default;

void ShareView::setShare(const std::optional<zelto::TestResultShare>& share, app::PageCode type) {
    // Cleared first, so that a missing share leaves no address of an earlier result behind.
    addresses = {};
    if (share) {
        // The values go in by position, so their order must match the order in which the members
        // are declared.
        addresses = {QString::fromStdString(share->resultUrl()),
                     QString::fromStdString(share->pictureUrl()),
                     QString::fromStdString(share->facebookUrl()),
                     QString::fromStdString(share->twitterUrl())};
    }
    testType = type;
    drawShare();
}

void ShareView::drawShare() {
    const Ui::ShareView& f = *ui;
    // A button reads "&" as its shortcut's mark; the addresses show whole.
    f.BUTTON_result_link->setText(QString(addresses.result).replace('&', "&&"));
    f.BUTTON_result_link_png->setText(QString(addresses.picture).replace('&', "&&"));
    // The loader turns first: the picture's arrival stops it.
    f.LOADER_result->start(shell::colorDark);
    f.TXT_loading->setText(mainWindow->translateKey(QStringLiteral("ResultsLoading")));
    if (addresses.picture.isEmpty()) {
        f.PICT_result_share->load(addresses.picture, 0, 0, {});  // hides the picture
        // The load above gets an empty callback, so nothing else would end the loader here.
        stopLoading();
        return;
    }
    f.PICT_result_share->load(addresses.picture, 0, 0, [this] { stopLoading(); });
}

void ShareView::stopLoading() {
    ui->LOADER_result->stop();
    ui->TXT_loading->hide();
}

void ShareView::pictureReplied(QNetworkReply* reply) {
    // Successful replies are left to the callback given to load, which ends the loader when the
    // picture arrives. The reply is only read here, not deleted.
    if (reply->error() != QNetworkReply::NoError) {
        stopLoading();
    }
}

void ShareView::openPng() {
    shell::openWebAddress(addresses.picture);
}

void ShareView::openUrl() {
    shell::openWebAddress(addresses.result);
}

void ShareView::shareTW() {
    // This address is opened as the share delivered it, whereas shareFB wraps its address in a
    // dialog address.
    shell::openWebAddress(addresses.secondNetwork);
}

void ShareView::shareFB() {
    // Built anew on each click, so every opening of the dialog draws its own link number.
    shell::openWebAddress(results::shareDialogAddress(
        app::built_in::shareDialogUrl(), app::built_in::shareAppId(), addresses.firstNetwork,
        results::shareLinkNumber(), language, app::built_in::shareCloseUrl()));
}
