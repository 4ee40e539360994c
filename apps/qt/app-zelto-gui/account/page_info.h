// PageInfo: the about page. Its content is a page of the maker's web site in
// a web view; a second state shows the licence agreement of the same site in
// a full-page zone with a title bar and a close button. Three picture buttons
// open the maker's social pages in the system's browser.
//
// The web view lives in the main window's one separate frameless window,
// kept over WEB_view (or WEB_view_contract); the main window re-places it
// through placeExternalWindow and, while something covers the page, shows
// its still picture in webViewZone instead. The window and the view are made
// on the first turn of the event loop after the page, so that the loader the
// main window shows is drawn before the web engine starts. Without a main
// window (the shots) there is no web view: the zones stay empty.
// GUI thread only.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

class QVBoxLayout;
class QWebEngineView;
class Ui_PageInfo;

namespace app {
class ApplicationController;
class MainWindow;
}  // namespace app

class PageInfo : public QWidget {
    Q_OBJECT

public:
    PageInfo(QWidget* parent, app::MainWindow* mainWindow, app::ApplicationController* controller);
    ~PageInfo() override;

    // Deletes the web view; the main window calls it when the page is left.
    void releaseWebView();
    // Moves the separate window over the zone of the current state.
    void placeExternalWindow(QWidget* webViewWindow);

    // The addresses of the about page and of the licence agreement in
    // `language`, on the site setting's host.
    static QString aboutAddress(const QString& language);
    static QString contractAddress(const QString& language);

    const Ui_PageInfo& form() const { return *ui; }
    // Null before the first turn of the event loop and after releaseWebView.
    QWebEngineView* view() const;
    bool contractShown() const { return contractShown_; }

    // The label that takes the web view's still picture while a panel or the
    // menu slides over it: PICT_webView_contract in the licence state, else
    // PICT_webView.
    QLabel* webViewZone = nullptr;
    // True from every load's start until it ends, whether or not it
    // succeeded; the main window opens no panel over the page meanwhile.
    bool isLoading = true;

private slots:
    void gotoFB(bool);
    void gotoTW(bool);
    void gotoYT(bool);
    void viewContract(bool isNot);
    void closeContract(bool);
    void loadFinished(bool);

private:
    void startWebView();
    void loadPage();
    // Shows the licence zone or the about zone and puts the window over it.
    void showState(bool contract);
    QString currentLanguage() const;

    std::unique_ptr<Ui_PageInfo> ui;
    QPointer<app::ApplicationController> controller;
    QPointer<app::MainWindow> mainWindow;
    // Both belong to the separate window's browser zone.
    QPointer<QWebEngineView> webView;
    QPointer<QVBoxLayout> webLayout;
    bool contractShown_ = false;
};
