/*
 * Builds the part both bars share; `clock_` is declared before `lastHoverTime_`, so it can already
 * be called there.
 */
#include "shell/window_bar.h"

#include <QFont>

WindowBar::WindowBar(QWidget* parent, app::MainWindow* mainWindow,
                     app::ApplicationController* controller, const char* objectName, int height)
    : QWidget(parent), mainWindow_(mainWindow), controller_(controller), lastHoverTime_(clock_()) {
    setObjectName(objectName);
    resize(1000, height);
    setFont(QFont("Webdings"));
}
