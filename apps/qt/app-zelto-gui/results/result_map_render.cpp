/*
 * Dresses the map card and fills it with one result. The constructor lets the form build the
 * widgets, then sets fonts, colours and the pointer's picture once; after that setTexts alone
 * changes the card, so one card can be filled again for each result.
 */
#include "results/result_map_render.h"

#include <QLabel>

#include "results/result_map_render_form.h"
#include "shell/style/app_fonts.h"
#include "shell/style/style_sheets.h"
#include "shell/svg_view.h"

// The form has to run first: the styling below works on the widgets it creates.
ResultMapRender::ResultMapRender(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::ResultMapRender>()) {
    Ui::ResultMapRender& f = *ui;
    f.setupUi(this);

    shell::AppFonts* fonts = shell::AppFonts::instance();
    for (QWidget* line : {f.TXT_0, f.TXT_1, f.TXT_2, f.TXT_3}) {
        shell::AppFonts::applyFont(line, fonts->regular(), 0);
    }
    shell::AppFonts::applyFont(f.LOGO_typeMapRender, fonts->icons(), 0);

    for (QWidget* dark : {static_cast<QWidget*>(f.TXT_0), static_cast<QWidget*>(f.TXT_1),
                          static_cast<QWidget*>(f.LOGO_typeMapRender)}) {
        dark->setStyleSheet(shell::styleTextDark);
    }
    f.TXT_2->setStyleSheet(shell::styleTextBlue);
    f.TXT_3->setStyleSheet(shell::styleTextGrey);
    f.ZONE_results->setStyleSheet(shell::styleLightBoxWhiteFrame);

    // The pointer below the panel, white like the panel's border.
    f.GRAPH_tooltip->load(QStringLiteral("toolTip"), {QStringLiteral("fill=\"#7F7F7F\"")},
                          {QStringLiteral("fill=\"#FFFFFF\"")}, true);
    // Everything outside the panel and the pointer stays transparent when
    // the card is painted into a picture.
    setStyleSheet(QStringLiteral("background-color:rgba(0,0,0,0);"));
}

// Defined here, where the form's type is complete, as the unique_ptr in the header needs for
// deleting it.
ResultMapRender::~ResultMapRender() = default;

// Texts go in unchanged. The connection type is shown and also compared letter for letter, so it
// has to arrive untranslated: "Wifi" picks a glyph, "wifi" keeps the one from the previous call.
void ResultMapRender::setTexts(QString first, QString connectionType, QString date, QString test) {
    Ui::ResultMapRender& f = *ui;
    f.TXT_0->setText(first);
    f.TXT_1->setText(connectionType);
    f.TXT_2->setText(date);
    f.TXT_3->setText(test);
    if (connectionType == QLatin1String("Ethernet")) {
        f.LOGO_typeMapRender->setText(QStringLiteral("&#xe009;"));
    } else if (connectionType == QLatin1String("Wifi")) {
        f.LOGO_typeMapRender->setText(QStringLiteral("&#xe022;"));
    } else if (connectionType == QLatin1String("Mobile")) {
        f.LOGO_typeMapRender->setText(QStringLiteral("&#xe041;"));
    }
}
