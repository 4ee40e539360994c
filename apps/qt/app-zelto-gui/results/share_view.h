// ShareView: the share tab of the result page. It shows the picture the web
// service rendered for the result, the picture's and the result page's
// addresses as two link rows, and two buttons that share the result on two
// social networks: the first through its share dialog, the second through
// the address the web service supplies ready-made. It only downloads the
// picture and opens addresses in the desktop's browser.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "app/window/page_code.h"
#include "engine/api/test_result/test_result.h"
#include "results/share_form.h"

class QNetworkReply;

namespace app {
class ApplicationController;
class MainWindow;
}  // namespace app

class ShareView : public QWidget {
    Q_OBJECT

public:
    // The controller serves only to read the user's language at construction.
    ShareView(QWidget* parent, app::MainWindow* mainWindow, app::ApplicationController* controller);
    ~ShareView() override;

    // The result's share record (none: all addresses empty) and the page's
    // test type (a test page's code); draws the view.
    void setShare(const std::optional<zelto::TestResultShare>& share, app::PageCode testType);
    // Fills the link rows and starts the picture's download with its loader.
    void drawShare();

    const Ui::ShareView& form() const { return *ui; }

public slots:
    void openPng();
    void openUrl();
    void shareFB();
    void shareTW();

private:
    // The share record's addresses, copied: the record is the engine's and
    // may go before the view does.
    struct Addresses {
        QString result;
        QString picture;
        QString firstNetwork;
        QString secondNetwork;
    };

    void stopLoading();
    void pictureReplied(QNetworkReply* reply);

    std::unique_ptr<Ui::ShareView> ui;
    app::MainWindow* mainWindow;
    QString language;
    Addresses addresses;
    app::PageCode testType = app::PageCode::None;
};
