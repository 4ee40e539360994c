// PageUser: the signed-in user's card (name, tests of the account, the
// synchronise button), the tests made on this device by type, the account's
// e-mail address, time zone and stay-informed choice, and a tip. It is filled
// once from the user of the last hello reply; without one it keeps its
// placeholders. The synchronisation itself is the controller's work. GUI
// thread only.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

class Ui_PageUser;

namespace app {
class ApplicationController;
class M_User;
class MainWindow;
}  // namespace app

class PageUser : public QWidget {
    Q_OBJECT

public:
    PageUser(QWidget* parent, app::MainWindow* mainWindow, app::ApplicationController* controller);
    ~PageUser() override;

    // Fills the card from the user of the controller's last hello reply.
    void setUser();
    // Fills the card from `user`; null changes nothing.
    void setUser(const app::M_User* user);

    const Ui_PageUser& form() const { return *ui; }

public slots:
    void synchro(bool is);

private:
    void retranslate();
    QString translate(const QString& key) const;

    std::unique_ptr<Ui_PageUser> ui;
    QPointer<app::MainWindow> mainWindow;
    QPointer<app::ApplicationController> controller;
};
