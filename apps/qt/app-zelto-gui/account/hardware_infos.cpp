#include "account/hardware_infos.h"

HardwareInfos::HardwareInfos(QWidget* zone, app::MainWindow*) : QWidget(zone) {
    setObjectName("HardwareInfos");
}

HardwareInfos::~HardwareInfos() = default;

void HardwareInfos::setSystem(const QString& osType, const QString& os, const QString& osVersion,
                              const QString& kernel, const QString& cpuModel,
                              const QString& cpuArchitecture, bool aesSupport, quint64 ram,
                              int cpuCores, quint64 cpuFrequency, const QString& device) {
    record.add("setSystem", {osType, os, osVersion, kernel, cpuModel, cpuArchitecture,
                             boolText(aesSupport), QString::number(ram), QString::number(cpuCores),
                             QString::number(cpuFrequency), device});
}

void HardwareInfos::setNetwork(int networkType, const QString& description,
                               const QString& ipv4Local, const QString& ipv4Gateway,
                               const QString& ipv4Address, const QString& ipv4Provider,
                               const QString& ipv4Asn, const QString& ipv4Country,
                               const QString& ipv4Reverse, const QString& ipv6Address,
                               const QString& ipv6Provider, const QString& ipv6Asn,
                               const QString& ipv6Country, int defaultStack, QStringList first,
                               QStringList second) {
    record.add("setNetwork",
               {QString::number(networkType), description, ipv4Local, ipv4Gateway, ipv4Address,
                ipv4Provider, ipv4Asn, ipv4Country, ipv4Reverse, ipv6Address, ipv6Provider, ipv6Asn,
                ipv6Country, QString::number(defaultStack), first.join(','), second.join(',')});
}
