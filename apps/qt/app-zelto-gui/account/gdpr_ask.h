// GDPRask: the full-window consent pop-up the overlay shows (its mode 7) when
// the terms and privacy texts in force are newer than the version the user
// accepted. It shows the first-consent or the update wording, opens the
// privacy policy and the terms in a web view, and either stores the accepted
// version and lets the start-up go on, or closes the program through its
// normal shutdown.
//
// The web view lives in the main window's one separate frameless window,
// kept over ZONE_popup. It is made at the first page asked for, so that a
// user who accepts straight away never starts the web engine. Without a
// main window (the shots) the view would sit inside ZONE_popup and the
// answers change nothing. GUI thread only.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

class QVBoxLayout;
class QWebEngineView;
class Ui_GDPRask;

namespace app {
class ApplicationController;
class MainWindow;
}  // namespace app

class GDPRask : public QWidget {
    Q_OBJECT

public:
    GDPRask(QWidget* parent, app::MainWindow* mainWindow, app::ApplicationController* controller);
    ~GDPRask() override;

    // The first-consent wording (true) or the update wording (false).
    void setUpdate(bool firstConsentWording);
    void setTexts();
    // Keeps the separate window over ZONE_popup while a page is shown.
    void placeExternalWindow(QWidget* webViewWindow);

    // The addresses of the two pages in `language`, over https.
    static QString privacyAddress(const QString& language);
    static QString termsAddress(const QString& language);

    const Ui_GDPRask& form() const { return *ui; }
    // The view showing the pages; null until the first one.
    QWebEngineView* view() const;

public slots:
    void show_privacy(bool);
    void show_terms(bool);
    void say_yes(bool);
    void say_no(bool);
    void closeWebView(bool);

public:
    std::unique_ptr<Ui_GDPRask> ui;
    QPointer<app::ApplicationController> controller;
    QPointer<app::MainWindow> mainWindow;
    bool firstConsent = true;
    // Both belong to the separate window once it exists; it deletes them
    // when it closes.
    QPointer<QWebEngineView> webView;
    QPointer<QVBoxLayout> webLayout;
    bool webViewShown = false;

private:
    void showPage(const QString& address, const QString& titleKey, const QString& caller);
    QString translate(const QString& key) const;
    QString currentLanguage() const;
};
