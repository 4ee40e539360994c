/*
 * Fills the panel whose widgets the form class creates. Data arrives through setSystem() and
 * setNetwork(), which write the language-independent values straight into the labels and keep in
 * members what is needed to word the rest. Both end in translate(), which also runs from the
 * constructor and on the main window's language signal, so it must be able to rebuild its texts
 * from the members alone. The free functions choose the glyphs and the flag picture.
 */
#include "account/hardware_infos.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <initializer_list>
#include <utility>

#include "account/hardware_infos_form.h"
#include "app/window/main_window.h"
#include "shell/display_helpers.h"
#include "shell/style/app_fonts.h"
#include "shell/style/style_sheets.h"
#include "shell/flag_picture.h"

namespace hardware_infos {

// The OS type is tested first, on its first three letters in any case, so "Windows" and "win"
// agree. The kernel text decides only when the type matches nothing: "linux / 5" gives U+E07C,
// while "Linux / 5", an empty text or an unknown system gives U+E07D.
QChar osGlyph(const QString& osType, const QString& kernel) {
    const QString family = osType.left(3).toLower();
    if (family == QLatin1String("win")) {
        return QChar(0xE019);
    }
    if (family == QLatin1String("osx") || family == QLatin1String("mac")) {
        return QChar(0xE01D);
    }
    // Case-sensitive on purpose: the engine writes "Linux" for the kernel of
    // a distribution it knows, which shows as that distribution.
    if (kernel.left(5) == QLatin1String("linux")) {
        return QChar(0xE07C);
    }
    return QChar(0xE07D);
}

// The result is an entity, not a character, so the label that receives it must be in rich text
// format.
QString networkGlyph(int networkType) {
    switch (networkType) {
        case 2003:
            return QStringLiteral("&#xe009;");
        case 2001:
            return QStringLiteral("&#xe022;");
        case 2000:
            return QStringLiteral("&#xe069;");
        case 2010:
            return QStringLiteral("&#xe045;");
        default:
            return {};
    }
}

QPixmap providerFlag(const QString& providerName, const QString& countryCode) {
    if (providerName.isEmpty()) {
        return {};
    }
    const QPixmap flag(shell::flagPicturePath(countryCode));
    // scaled() ignores the aspect ratio by default, so each picture is stretched to the 21 by 15
    // of the form's flag label. A null pixmap is returned as it is, since Qt warns when asked to
    // scale one.
    return flag.isNull() ? flag : flag.scaled(21, 15);
}

namespace {

// A family without figures: its labels and its flag empty.
void clearFamily(QLabel* flag, std::initializer_list<QLabel*> labels) {
    for (QLabel* label : labels) {
        label->clear();
    }
    flag->setPixmap(QPixmap());
}

void showProvider(QLabel* name, QLabel* flag, QLabel* asnLabel, const QString& provider,
                  const QString& country, const QString& asn) {
    name->setText(provider);
    // Without a provider name or a picture this sets a null pixmap, which removes the flag of the
    // previous network.
    flag->setPixmap(providerFlag(provider, country));
    asnLabel->setText(asn);
}

}  // namespace
}  // namespace hardware_infos

HardwareInfos::HardwareInfos(QWidget* zone, app::MainWindow* mainWindow)
    : QWidget(zone), ui(std::make_unique<Ui::HardwareInfos>()), mainWindow(mainWindow) {
    Ui::HardwareInfos& f = *ui;
    // Creates the labels; the pointers in the form are valid only after this call, so it precedes
    // all use of them.
    f.setupUi(this);

    f.TXT_hardTitle->setStyleSheet(shell::styleBlueBlock);
    f.TXT_netTitle->setStyleSheet(shell::styleBlueBlock);
    f.ZONE_hardwareInfos_border->setStyleSheet(shell::styleBackgroundLight +
                                               shell::styleBorderBlue);
    setStyleSheet(shell::styleTextDark);

    shell::AppFonts* fonts = shell::AppFonts::instance();
    const auto face = [](const QFont& font, std::initializer_list<QLabel*> labels) {
        for (QLabel* label : labels) {
            shell::AppFonts::applyFont(label, font, 0);
        }
    };
    face(fonts->regular(),
         {f.TXT_net_type,         f.TXT_net_interface,  f.TXT_net_ipv4_isp,     f.TXT_net_ipv4_asn,
          f.TXT_net_ipv4_reverse, f.TXT_net_ipv4_local, f.TXT_net_ipv4_gateway, f.TXT_net_ipv4_ip,
          f.TXT_net_ipv6_isp,     f.TXT_net_ipv6_asn,   f.TXT_net_ipv6_public,  f.TXT_hard_0,
          f.TXT_hard_1,           f.TXT_hard_2,         f.TXT_hard_3,           f.TXT_hard_4,
          f.TXT_hard_5,           f.TXT_hard_6,         f.TXT_netTitle,         f.TXT_hardTitle});
    face(fonts->light(),
         {f.TITLE_net_type, f.TITLE_net_interface, f.TITLE_net_ipv4_isp, f.TITLE_net_ipv4_asn,
          f.TITLE_net_ipv4_reverse, f.TITLE_net_ipv4_local, f.TITLE_net_ipv4_gateway,
          f.TITLE_net_ipv4_ip, f.TITLE_net_ipv6_isp, f.TITLE_net_ipv6_asn, f.TITLE_net_ipv6_public,
          f.TITLE_hard_0, f.TITLE_hard_1, f.TITLE_hard_2, f.TITLE_hard_3, f.TITLE_hard_4,
          f.TITLE_hard_5, f.TITLE_hard_6});
    // The glyphs are private-use code points, which have a picture only in the icon font.
    face(fonts->icons(), {f.LOGO_net_type, f.LOGO_hard_0});

    // A widget has one style sheet, so this replaces the colour the form gave the line.
    f.LINE_ipv4_title->setStyleSheet(shell::styleBlueBlock);
    f.LINE_ipv6_title->setStyleSheet(shell::styleBlueBlock);

    // This string form is resolved at run time: renaming the signal or the slot still compiles,
    // but the connection then fails with only a warning.
    connect(mainWindow, SIGNAL(updateLanguage()), this, SLOT(translate()));
    // With the members at their defaults this writes "No" for AES, 0 for the memory and
    // "NotAvailable" for both IP families, until data comes in.
    translate();
    f.LOGO_hard_0->setText(QStringLiteral("&#xe066;"));
    f.LOGO_net_type->setText(QStringLiteral("&#xe069;"));
    hide();
}

// Defined here, where the form is a complete type, because the unique_ptr has to delete it and the
// header only declares it.
HardwareInfos::~HardwareInfos() = default;

void HardwareInfos::setNetwork(int networkType, QString description, QString ipv4Local,
                               QString ipv4Gateway, QString ipv4Address, QString ipv4Provider,
                               QString ipv4Asn, QString ipv4Country, QString ipv4Reverse,
                               QString ipv6Address, QString ipv6Provider, QString ipv6Asn,
                               QString ipv6Country, int, QStringList, QStringList) {
    const Ui::HardwareInfos& f = *ui;
    const QString typeName = shell::networkTypeName(networkType);
    shell::setElidedLabelText(f.TXT_net_interface, description, 4.0f, 1);
    // Stored before translate() below, which decides from these two whether a family gets its
    // titles or "NotAvailable".
    publicIpv4 = ipv4Address;
    publicIpv6 = ipv6Address;

    using hardware_infos::clearFamily;
    using hardware_infos::showProvider;
    if (ipv4Local.isEmpty()) {
        // The title of the ASN row is left out because translate() writes it in either case. The
        // other titles come back there only if the public address is set.
        clearFamily(f.FLAG_net_ipv4_isp,
                    {f.TXT_net_ipv4_local, f.TXT_net_ipv4_gateway, f.TXT_net_ipv4_ip,
                     f.TXT_net_ipv4_isp, f.TXT_net_ipv4_asn, f.TXT_net_ipv4_reverse,
                     f.TITLE_net_ipv4_local, f.TITLE_net_ipv4_gateway, f.TITLE_net_ipv4_ip,
                     f.TITLE_net_ipv4_isp, f.TITLE_net_ipv4_reverse});
    } else {
        f.TXT_net_ipv4_local->setText(ipv4Local);
        f.TXT_net_ipv4_gateway->setText(ipv4Gateway);
        f.TXT_net_ipv4_ip->setText(ipv4Address);
        showProvider(f.TXT_net_ipv4_isp, f.FLAG_net_ipv4_isp, f.TXT_net_ipv4_asn, ipv4Provider,
                     ipv4Country, ipv4Asn);
        shell::setElidedLabelText(f.TXT_net_ipv4_reverse, ipv4Reverse, 2.5f, 0);
    }
    if (ipv6Address.isEmpty()) {
        clearFamily(f.FLAG_net_ipv6_isp,
                    {f.TITLE_net_ipv6_public, f.TITLE_net_ipv6_isp, f.TXT_net_ipv6_public,
                     f.TXT_net_ipv6_isp, f.TXT_net_ipv6_asn});
    } else {
        f.TXT_net_ipv6_public->setText(ipv6Address);
        showProvider(f.TXT_net_ipv6_isp, f.FLAG_net_ipv6_isp, f.TXT_net_ipv6_asn, ipv6Provider,
                     ipv6Country, ipv6Asn);
    }

    f.TXT_net_type->setText(typeName);
    // Must follow the clearing above: run earlier, the titles it writes would be emptied again.
    translate();
    // A kind without a glyph of its own keeps the one shown before, at first the constructor's.
    if (const QString glyph = hardware_infos::networkGlyph(networkType); !glyph.isEmpty()) {
        f.LOGO_net_type->setText(glyph);
    }
}

void HardwareInfos::setSystem(QString osType, QString os, QString osVersion, QString kernel,
                              QString cpuModel, QString cpuArchitecture, bool aes, quint64 ram,
                              unsigned cpuCores, quint64 cpuFrequency, QString device) {
    const Ui::HardwareInfos& f = *ui;
    f.TXT_hard_0->setText(shell::osDisplayName(os, osVersion));
    f.TXT_hard_1->setText(kernel);
    shell::setElidedLabelText(f.TXT_hard_2, cpuModel, 1.4f, 1);
    // For example "x86_64 / 8x3600MHz" from 8 cores and 3600; the frequency is printed as
    // received.
    f.TXT_hard_3->setText(cpuArchitecture + " / " + QString::number(cpuCores) + "x" +
                          QString::number(cpuFrequency) + "MHz");
    aesSupport = aes;
    // Shifting by 20 divides by 1048576 and drops the remainder: 8589934592 becomes 8192. The row
    // itself is written by translate(), as its unit is translated.
    ramMebibytes = static_cast<quint32>(ram >> 20);
    shell::setElidedLabelText(f.TXT_hard_6, device, 1.4f, 1);
    f.LOGO_hard_0->setText(QString(hardware_infos::osGlyph(osType, kernel)));
    translate();
}

// Safe to repeat, as it reads only the members and overwrites the texts. Values that need no
// translation are not touched here.
void HardwareInfos::translate() {
    const Ui::HardwareInfos& f = *ui;
    app::MainWindow& w = *mainWindow;
    const auto setTexts = [&w](std::initializer_list<std::pair<QLabel*, const char*>> keys) {
        for (const auto& [label, key] : keys) {
            label->setText(w.translateKey(key));
        }
    };
    const std::initializer_list<std::pair<QLabel*, const char*>> titleKeys = {
        {f.TXT_netTitle, "NetworkTitle"},
        {f.TXT_hardTitle, "SystemTitle"},
        {f.TITLE_hard_0, "OsTitle"},
        {f.TITLE_hard_1, "KernelTitle"},
        {f.TITLE_hard_2, "ProcessorTitle"},
        {f.TITLE_hard_3, "ArchTitle"},
        {f.TITLE_hard_4, "IsAESTitle"},
        {f.TITLE_hard_5, "RamTitle"},
        {f.TITLE_hard_6, "TrademarkTitle"},
        {f.TITLE_net_type, "TypeTitle"},
        {f.TITLE_net_interface, "InterfaceTitle"}};
    setTexts(titleKeys);
    // These two rows mix data with translated words, so they are rebuilt from the members on each
    // language change.
    f.TXT_hard_4->setText(w.translateKey(aesSupport ? "Yes" : "No"));
    f.TXT_hard_5->setText(QString::number(ramMebibytes) + " " + w.translateKey("UnitMio"));

    // A family without a public address shows "NotAvailable" in its middle
    // row and leaves its other titles as they are.
    if (publicIpv4.isEmpty()) {
        f.TITLE_net_ipv4_asn->setText(w.translateKey("NotAvailable"));
    } else {
        // The list includes the ASN title so that it overwrites a "NotAvailable" left from an
        // earlier network.
        const std::initializer_list<std::pair<QLabel*, const char*>> ipv4Keys = {
            {f.TITLE_net_ipv4_local, "IpLocalTitle"},
            {f.TITLE_net_ipv4_gateway, "GatewayTitle"},
            {f.TITLE_net_ipv4_ip, "PublicAddressTitle"},
            {f.TITLE_net_ipv4_isp, "IspTitle"},
            {f.TITLE_net_ipv4_asn, "AsnTitle"},
            {f.TITLE_net_ipv4_reverse, "PublicReverseTitle"}};
        setTexts(ipv4Keys);
    }
    if (publicIpv6.isEmpty()) {
        f.TITLE_net_ipv6_asn->setText(w.translateKey("NotAvailable"));
    } else {
        const std::initializer_list<std::pair<QLabel*, const char*>> ipv6Keys = {
            {f.TITLE_net_ipv6_public, "PublicAddressTitle"},
            {f.TITLE_net_ipv6_isp, "IspTitle"},
            {f.TITLE_net_ipv6_asn, "AsnTitle"}};
        setTexts(ipv6Keys);
    }
}
