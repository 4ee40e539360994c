// ResultsFull: the full test's summary. This is the part the core calls; the
// summary itself comes with the results views.
#pragma once

#include <QWidget>

#include "engine/api/test_result/test_result.h"
#include "shell/call_record.h"

namespace app {
class ApplicationController;
class MainWindow;
}  // namespace app

class ResultsFull : public QWidget {
public:
    ResultsFull(QWidget* parent, app::MainWindow* mainWindow,
                app::ApplicationController* controller);
    ~ResultsFull() override;

    void setResult(const zelto::TestResult& result);

    CallRecord record;
};
