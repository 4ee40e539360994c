// PageParameters: the settings page. Four settings, each written to the
// settings store the moment it is clicked: the speed test's protocol
// ("Protocol"), the interface language ("Lang", empty for the automatic
// choice), the default test ("Start") and the display unit ("Unity"). The
// default test, the unit and the language also take effect at once through
// the application settings; the protocol is read when the next test or pool
// list is prepared. GUI thread only.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

class Ui_PageParameters;

namespace app {
class ApplicationController;
class MainWindow;
}  // namespace app

class PageParameters : public QWidget {
    Q_OBJECT

public:
    PageParameters(QWidget* parent, app::MainWindow* mainWindow,
                   app::ApplicationController* controller);
    ~PageParameters() override;

    const Ui_PageParameters& form() const { return *ui; }
    bool httpIsSelected() const { return httpSelected; }

public slots:
    void setMbps(bool);
    void setkbps(bool);
    void setkiops(bool);
    void setMiops(bool);
    void setFull(bool);
    void setBrowse(bool);
    void setStream(bool);
    void setSpeed(bool);
    void setLang(QString lang);
    void translate();
    void releaseHttp(bool);
    void releaseHttps(bool);

private:
    void selectProtocol(bool http);
    void chooseUnit(const QString& code);
    void chooseStart(const QString& code);
    void fillLanguages();
    QString storedValue(const QString& key) const;
    void store(const QString& key, const QString& value);
    QString translateKey(const QString& key) const;

    std::unique_ptr<Ui_PageParameters> ui;
    QPointer<app::ApplicationController> controller;
    QPointer<app::MainWindow> mainWindow;
    QString unit;
    QString startType;
    bool httpSelected = false;
};
