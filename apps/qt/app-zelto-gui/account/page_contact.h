// PageContact: the support-ticket form. This is the part the core calls;
// the page itself comes with its form.
#pragma once

#include <QWidget>

#include "shell/call_record.h"

namespace app {
class ApplicationController;
class MainWindow;
}  // namespace app

// The support-ticket form.
class PageContact : public QWidget {
public:
    PageContact(QWidget* parent, app::MainWindow* mainWindow,
                app::ApplicationController* controller);
    ~PageContact() override;

    void beforeValid();

    CallRecord record;
};
