/*
 * Builds, in its constructor, a floating dock widget with a read-only text view for the log,
 * placed by fixed geometry instead of a layout.
 */
#include "app/log_window/log_window.h"

#include <QMetaObject>
#include <QPlainTextEdit>

namespace app {

LogWindow::LogWindow(QWidget* parent) : QDockWidget(parent), form_(std::make_unique<Form>()) {
    if (objectName().isEmpty()) {
        setObjectName("LogWindow");
    }
    resize(400, 300);
    setFloating(true);
    setWindowTitle("LogWindow");
    form_->contents = new QWidget;
    form_->contents->setObjectName("dockWidgetContents");
    // The parent owns the view, and setWidget() below gives that parent to the dock, so Qt deletes
    // both with the window.
    form_->log = new QPlainTextEdit(form_->contents);
    form_->log->setObjectName("LOG");
    form_->log->setGeometry(0, -20, 401, 301);
    form_->log->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    form_->log->setReadOnly(true);
    setWidget(form_->contents);
    // Matches slots by object name, so it has to follow the setObjectName() calls.
    QMetaObject::connectSlotsByName(this);
}

LogWindow::~LogWindow() = default;

}  // namespace app
