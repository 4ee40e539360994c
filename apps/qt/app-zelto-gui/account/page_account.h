// PageAccount: login and account creation, shown for the account entry while
// nobody is signed in. It checks what it can locally and marks each wrong
// field by a blinking red border, with the message in the field's title. The
// requests go through the program's web service; their replies come back
// through the controller (applyLogin, applyRegistration, showRegisterErrors).
//
// What a request sent is kept with it: a success stores and hands the engine
// those values, whatever the fields hold by the time the reply comes.
//
// Blinking: showLoginError, a refused creation or a refused registration set
// blinkCount to 1 and start the 500 ms timer; each tick swaps the marked
// fields between the normal look (odd count) and the red border (even
// count), so they turn red at 500 ms and back at 1000 ms, until stopBlink
// (an input field got the focus) or a change of the password. GUI thread
// only.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

class QTimer;
class QLabel;
class QRegularExpressionValidator;
class Ui_PageAccount;

namespace app {
class ApplicationController;
class MainWindow;
}  // namespace app

class PageAccount : public QWidget {
    Q_OBJECT

public:
    PageAccount(QWidget* parent, app::ApplicationController* controller,
                app::MainWindow* mainWindow);
    ~PageAccount() override;

    void stopBlink();
    // The end of a login: true when the reply named a user.
    void applyLogin(bool ok);
    void applyRegistration();
    void showRegisterErrors(const QString& message);

    // Redraws the strength bar; true when the password may be used.
    bool checkPasswordStrength(const QString& password);

    const Ui_PageAccount& form() const { return *ui; }
    const QList<QWidget*>& marked() const { return markedFields; }
    bool blinking() const;
    int blinkStep() const { return blinkCount; }
    QTimer* blinker() const { return blinkTimer; }

public slots:
    void clicked_connect(bool);
    void clicked_create(bool);
    void clicked_timezone(bool);
    void verify_input(QString text);
    void swapBlink();

private:
    void retranslate();
    void showLoginError();
    void fillTimeZones();
    // A local check failed: `message` under `title`, `field` marked.
    void markCreationError(QWidget* field, QLabel* title, const QString& key);
    // A registration message in place of the field's caption, in red.
    void showMessage(QLabel* title, const QString& key);
    QString translate(const QString& key) const;

    std::unique_ptr<Ui_PageAccount> ui;
    QPointer<app::ApplicationController> controller;
    QPointer<app::MainWindow> mainWindow;
    QList<QWidget*> markedFields;
    int blinkCount = 0;
    QTimer* blinkTimer = nullptr;
    QRegularExpressionValidator* nameValidator = nullptr;
    QRegularExpressionValidator* emailValidator = nullptr;

    // What the last login and the last registration sent.
    QString sentLogin;
    QString sentLoginPassword;
    QString sentUserName;
    QString sentUserPassword;
};
