// ShareView: the result's share link and picture, opened by the result
// page's share tab. For now it keeps what the page hands it; the view itself
// comes with the share work.
#pragma once

#include <QWidget>
#include <optional>

#include "engine/api/test_result/test_result.h"
#include "shell/call_record.h"

namespace app {
class ApplicationController;
class MainWindow;
}  // namespace app

class ShareView : public QWidget {
    Q_OBJECT

public:
    ShareView(QWidget* parent, app::MainWindow* mainWindow, app::ApplicationController* controller);

    // The result's share record and the page's test type (10, 20, 30, 40).
    void setShare(const std::optional<zelto::TestResultShare>& share, int testType);

    CallRecord record;
};
