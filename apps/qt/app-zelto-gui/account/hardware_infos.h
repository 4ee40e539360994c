// HardwareInfos: the panel that describes the computer (system, kernel,
// processor, architecture, AES, memory, model) and its network connection
// (interface kind and name; provider, autonomous system and addresses per
// IP family). It only displays what the controller hands it; the main window
// shows it while the pointer rests on the bottom bar's device logo.
#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <QtGlobal>
#include <memory>

namespace app {
class MainWindow;
}

namespace Ui {
class HardwareInfos;
}

class HardwareInfos : public QWidget {
    Q_OBJECT

public:
    HardwareInfos(QWidget* zone, app::MainWindow* mainWindow);
    ~HardwareInfos() override;

    // `kernel` is the kernel type, " / " and its version; `device` the model
    // text (model and brand).
    void setSystem(QString osType, QString os, QString osVersion, QString kernel, QString cpuModel,
                   QString cpuArchitecture, bool aesSupport, quint64 ram, unsigned cpuCores,
                   quint64 cpuFrequency, QString device);
    // The IPv4 rows are emptied when the local address is; the IPv6 block
    // when the public address is. The last three arguments are the
    // controller's and not shown here.
    void setNetwork(int networkType, QString description, QString ipv4Local, QString ipv4Gateway,
                    QString ipv4Address, QString ipv4Provider, QString ipv4Asn, QString ipv4Country,
                    QString ipv4Reverse, QString ipv6Address, QString ipv6Provider, QString ipv6Asn,
                    QString ipv6Country, int defaultStack = 0, QStringList first = {},
                    QStringList second = {});

    const Ui::HardwareInfos& form() const { return *ui; }

public slots:
    void translate();

private:
    std::unique_ptr<Ui::HardwareInfos> ui;
    app::MainWindow* mainWindow;
    bool aesSupport = false;
    quint32 ramMebibytes = 0;
    QString publicIpv4;
    QString publicIpv6;
};

namespace hardware_infos {

// The OS glyph (an icon font character) for an OS type and kernel text.
QChar osGlyph(const QString& osType, const QString& kernel);
// The interface kind's glyph as an HTML entity; empty for a kind whose glyph
// stays as it was.
QString networkGlyph(int networkType);
// The flag picture of a provider's country; none without a provider name or
// for a code without a picture.
QPixmap providerFlag(const QString& providerName, const QString& countryCode);

}  // namespace hardware_infos
