// PageContact: the support form (name, e-mail address, message), shown for
// the contact entry. A click on send checks the three fields locally: when
// all are acceptable it hands them, as typed, to the program's web service
// as a ticket; otherwise the titles of the wrong fields turn red at once and
// the wrong fields blink until an input field gets the focus (beforeValid).
//
// Blinking: a refused send sets blinkCount to 1 and starts the 500 ms timer;
// each tick swaps the marked fields between the normal look (odd count) and
// the red border (even count), so they turn red at 500 ms and back at
// 1000 ms. The page is rebuilt at every visit, so it never keeps a filled
// form. GUI thread only.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

class QLineEdit;
class QTimer;
class Ui_PageContact;

namespace app {
class ApplicationController;
class MainWindow;
}  // namespace app

class PageContact : public QWidget {
    Q_OBJECT

public:
    PageContact(QWidget* parent, app::MainWindow* mainWindow,
                app::ApplicationController* controller);
    ~PageContact() override;

    // An input field got the focus: the blinking stops and every title
    // takes its normal look again. The marks stay until the next send.
    void beforeValid();

    // The ticket was accepted: its message leaves the form, the sender stays.
    void clearSentMessage();

    const Ui_PageContact& form() const { return *ui; }
    // The fields found wrong by the last send: e-mail, name, message.
    const QList<QLineEdit*>& marked() const { return markedFields; }
    QTimer* blinker() const { return blinkTimer; }

public slots:
    // One blink step: the marked fields take the other look.
    void swapBlink();

private slots:
    void valid(bool);

private:
    void retranslate();

    std::unique_ptr<Ui_PageContact> ui;
    QPointer<app::MainWindow> mainWindow;
    QPointer<app::ApplicationController> controller;
    QList<QLineEdit*> markedFields;
    int blinkCount = 0;
    QTimer* blinkTimer = nullptr;
};
