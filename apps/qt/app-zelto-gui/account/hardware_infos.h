// HardwareInfos: the device and network information panel. This is the part
// the core calls; the panel's form comes with the information panel.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <QtGlobal>

#include "shell/call_record.h"

namespace app {
class MainWindow;
}

class HardwareInfos : public QWidget {
public:
    HardwareInfos(QWidget* zone, app::MainWindow* mainWindow);
    ~HardwareInfos() override;

    void setSystem(const QString& osType, const QString& os, const QString& osVersion,
                   const QString& kernel, const QString& cpuModel, const QString& cpuArchitecture,
                   bool aesSupport, quint64 ram, int cpuCores, quint64 cpuFrequency,
                   const QString& device);
    void setNetwork(int networkType, const QString& description, const QString& ipv4Local,
                    const QString& ipv4Gateway, const QString& ipv4Address,
                    const QString& ipv4Provider, const QString& ipv4Asn, const QString& ipv4Country,
                    const QString& ipv4Reverse, const QString& ipv6Address,
                    const QString& ipv6Provider, const QString& ipv6Asn, const QString& ipv6Country,
                    int defaultStack, QStringList first, QStringList second);

    CallRecord record;
};
