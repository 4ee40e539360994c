// The device and network panel: its look before any figure, the device rows
// and the OS glyph, the interface kind, the IPv4 and IPv6 blocks with their
// titles and flags, a language change, and what the controller hands it from
// the engine's records.
#include "account/hardware_infos.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPixmap>
#include <string>

#include "account/hardware_infos_form.h"
#include "apps/qt/app-zelto-gui/app/controller/window_fixture.h"
#include "engine/api/event_type.h"

namespace {

using zelto_gui_test::KeyTexts;
using zelto_gui_test::RecordedEngine;

// Drives the panel's two entry points, setSystem and setNetwork, and reads the result from the
// labels of its form. The fixture's helpers fill in the arguments a test does not care about and
// collect the IPv4 labels in a fixed order, so whole blocks compare as lists. The panel keeps its
// state between calls, and several tests rely on that: they fill it first, then send poorer
// figures to see what is cleared and what stays. The last test goes through the controller
// instead, from the engine's records to the same labels.
constexpr quint64 kMebibyte = 1 << 20;

class InfosPanel : public zelto_gui_test::WindowFixture {
protected:
    // The panel belongs to the fixture's window objects, so successive calls within a test act on
    // the same widget and build on what it already shows.
    static HardwareInfos& panel() { return *objects().hardwareInfos; }
    static const Ui::HardwareInfos& form() { return panel().form(); }
    QString key(const char* name) const { return window->translateKey(name); }

    // The version is padded with spaces on purpose: the panel has to trim it to show "Debian 12".
    // Cores and frequency are fixed at 8 and 3600.
    static void setSystem(const QString& osType, const QString& kernel, quint64 ram = 0,
                          bool aes = false, const QString& model = {}) {
        panel().setSystem(osType, "Debian", " 12 ", kernel, "Example CPU @ 3.60GHz", "x86_64", aes,
                          ram, 8, 3600, model);
    }
    // The IPv4 and IPv6 figures of one network; empty texts stand for none.
    struct Family {
        // The tests fill these by position, so the order matters: the country comes before the
        // reverse name.
        QString local, gateway, address, provider, asn, country, reverse;
    };
    // The panel takes no local address, gateway or reverse name for IPv6, so those three fields of
    // v6 are ignored here.
    static void setNetwork(int type, const Family& v4, const Family& v6) {
        panel().setNetwork(type, "Intel Ethernet [eth0]", v4.local, v4.gateway, v4.address,
                           v4.provider, v4.asn, v4.country, v4.reverse, v6.address, v6.provider,
                           v6.asn, v6.country);
    }
    static QStringList texts(std::initializer_list<const QLabel*> labels) {
        QStringList all;
        for (const QLabel* label : labels) {
            all.append(label->text());
        }
        return all;
    }
    // The order matches ipv4Values, with the ASN fifth. That is the title which turns into the
    // "not available" text when there is no public address.
    static QStringList ipv4Titles() {
        return texts({form().TITLE_net_ipv4_local, form().TITLE_net_ipv4_gateway,
                      form().TITLE_net_ipv4_ip, form().TITLE_net_ipv4_isp,
                      form().TITLE_net_ipv4_asn, form().TITLE_net_ipv4_reverse});
    }
    static QStringList ipv4Values() {
        return texts({form().TXT_net_ipv4_local, form().TXT_net_ipv4_gateway,
                      form().TXT_net_ipv4_ip, form().TXT_net_ipv4_isp, form().TXT_net_ipv4_asn,
                      form().TXT_net_ipv4_reverse});
    }
    // A label without a picture returns a null pixmap, so this tells a cleared flag from a shown
    // one.
    static bool hasFlag(const QLabel* flag) { return !flag->pixmap().isNull(); }

    const Family fullV4{"192.168.1.20", "192.168.1.1", "203.0.113.7",     "Example Telecom",
                        "AS64500",      "FR",          "host.example.net"};
    // Local address, gateway and reverse name stay empty, as setNetwork does not pass them on for
    // IPv6.
    const Family fullV6{"", "", "2001:db8::7", "Example Telecom", "AS64500", "FR", ""};
};

TEST_F(InfosPanel, BeforeAnyFigureItShowsTitlesPlaceholdersAndNotAvailable) {
    EXPECT_TRUE(panel().isHidden());
    EXPECT_EQ(panel().size(), QSize(971, 200));
    EXPECT_EQ(form().TXT_hardTitle->text(), key("SystemTitle"));
    EXPECT_EQ(form().TITLE_hard_5->text(), key("RamTitle"));
    // Before the first figures the glyph labels hold the form's entity text. setSystem later
    // replaces this one with the character itself, which is why other tests compare it with a
    // QChar.
    EXPECT_EQ(form().LOGO_hard_0->text(), "&#xe066;");
    EXPECT_EQ(form().LOGO_net_type->text(), "&#xe069;");
    EXPECT_EQ(form().TXT_hard_0->text(), ".");
    EXPECT_EQ(form().TXT_hard_4->text(), key("No"));
    // Even with no figures the memory row shows a number and its unit, and the row that setSystem
    // fills from its aes flag reads "No".
    EXPECT_EQ(form().TXT_hard_5->text(), "0 " + key("UnitMio"));
    EXPECT_EQ(ipv4Titles(), QStringList({".", ".", ".", ".", key("NotAvailable"), "."}));
    EXPECT_EQ(form().TITLE_net_ipv6_asn->text(), key("NotAvailable"));
}

// The OS type matches in any case, as "Windows" and "WINDOWS" show, but the kernel text does not:
// "Linux / 6.1.0" and "linux / 6.1.0" give different glyphs. With both texts empty the glyph is
// the same as for the capitalised kernel. The cases share one panel, so each call must replace the
// glyph of the one before.
TEST_F(InfosPanel, TheOsGlyphFollowsTheOsTypeThenTheKernelsExactCase) {
    struct Case {
        const char* osType;
        const char* kernel;
        QChar glyph;
    };
    for (const Case& c :
         {Case{"Windows", "NT / 10.0", QChar(0xE019)}, Case{"WINDOWS", "", QChar(0xE019)},
          Case{"MacOS", "Darwin / 23.1", QChar(0xE01D)}, Case{"osx", "", QChar(0xE01D)},
          Case{"Linux", "Linux / 6.1.0", QChar(0xE07D)},
          Case{"Linux", "linux / 6.1.0", QChar(0xE07C)}, Case{"", "", QChar(0xE07D)}}) {
        SCOPED_TRACE(std::string(c.osType) + " " + c.kernel);
        setSystem(c.osType, c.kernel);
        EXPECT_EQ(form().LOGO_hard_0->text(), QString(c.glyph));
    }
}

TEST_F(InfosPanel, DeviceRowsShowTheFiguresAndMemoryInWholeMebibytes) {
    struct Case {
        quint64 ram;
        const char* shown;
    };
    // Memory is divided by 1048576 and rounded down, so one byte short of a mebibyte shows 0. The
    // last amount, 16384 mebibytes and 5 bytes, does not fit in 32 bits, so the figure must stay
    // 64-bit all the way to the label.
    for (const Case& c : {Case{kMebibyte - 1, "0"}, Case{kMebibyte, "1"},
                          Case{16 * 1024 * kMebibyte + 5, "16384"}}) {
        setSystem("Linux", "Linux / 6.1.0", c.ram, true, "ThinkPad X1 / Example");
        EXPECT_EQ(form().TXT_hard_5->text(), QString(c.shown) + " " + key("UnitMio")) << c.ram;
    }
    // These rows still hold what the last pass of the loop set.
    EXPECT_EQ(form().TXT_hard_0->text(), "Debian 12");
    EXPECT_EQ(form().TXT_hard_1->text(), "Linux / 6.1.0");
    EXPECT_EQ(form().TXT_hard_2->text(), "Example CPU @ 3.60GHz");
    EXPECT_EQ(form().TXT_hard_3->text(), "x86_64 / 8x3600MHz");
    EXPECT_EQ(form().TXT_hard_4->text(), key("Yes"));
    EXPECT_EQ(form().TXT_hard_6->text(), "ThinkPad X1 / Example");

    // The kernel text is shown as given, spaces included, unlike the trimmed version. Leaving out
    // the aes argument must also turn an earlier "Yes" back into "No".
    setSystem("Linux", " / ");
    EXPECT_EQ(form().TXT_hard_1->text(), " / ");
    EXPECT_EQ(form().TXT_hard_4->text(), key("No"));
}

// The order of the steps is part of the test. 2002 has a name but no glyph, so the glyph of 2003
// stays, and 7 has neither, so the name is emptied while the glyph of 2001 stays. 2010 has a glyph
// without a name. Reordering the steps would change the expected glyphs.
TEST_F(InfosPanel, TheInterfaceKindSetsItsNameAndAGlyphOnlyForKnownKinds) {
    struct Step {
        int type;
        const char* name;
        const char* glyph;
    };
    // In order: each glyph is what the panel shows after the step.
    for (const Step& s : {Step{2003, "Ethernet", "&#xe009;"}, Step{2002, "Mobile", "&#xe009;"},
                          Step{2001, "Wifi", "&#xe022;"}, Step{7, "", "&#xe022;"},
                          Step{2010, "", "&#xe045;"}, Step{2000, "No Connection", "&#xe069;"}}) {
        setNetwork(s.type, fullV4, fullV6);
        EXPECT_EQ(form().TXT_net_type->text(), s.name) << s.type;
        EXPECT_EQ(form().LOGO_net_type->text(), s.glyph) << s.type;
    }
    EXPECT_EQ(form().TXT_net_interface->text(), "Intel Ethernet [eth0]");
}

TEST_F(InfosPanel, AddressBlocksShowTheirFiguresWithTheProvidersFlag) {
    setNetwork(2003, fullV4, fullV6);
    EXPECT_EQ(ipv4Values(), QStringList({"192.168.1.20", "192.168.1.1", "203.0.113.7",
                                         "Example Telecom", "AS64500", "host.example.net"}));
    EXPECT_EQ(ipv4Titles(),
              QStringList({key("IpLocalTitle"), key("GatewayTitle"), key("PublicAddressTitle"),
                           key("IspTitle"), key("AsnTitle"), key("PublicReverseTitle")}));
    EXPECT_EQ(texts({form().TXT_net_ipv6_public, form().TXT_net_ipv6_isp, form().TXT_net_ipv6_asn}),
              QStringList({"2001:db8::7", "Example Telecom", "AS64500"}));
    EXPECT_TRUE(hasFlag(form().FLAG_net_ipv4_isp));
    // The country code "FR" must lead to a file name in lower case. The pixmaps are compared as
    // images because QImage compares pixel by pixel and QPixmap has no such comparison.
    EXPECT_EQ(form().FLAG_net_ipv4_isp->pixmap().toImage(),
              QPixmap(":/src/flags/flag_fr.png").scaled(21, 15).toImage());
    EXPECT_TRUE(hasFlag(form().FLAG_net_ipv6_isp));

    struct Case {
        const char* name;
        QString provider;
        QString country;
    };
    // A flag needs a provider as well as a country that has a picture. The first case follows a
    // block whose flag was shown, so it also checks that the old flag is removed.
    for (const Case& c : {Case{"no provider", "", "FR"}, Case{"no picture", "Telecom", "zz"},
                          Case{"no country", "Telecom", ""}}) {
        Family v4 = fullV4;
        v4.provider = c.provider;
        v4.country = c.country;
        setNetwork(2003, v4, fullV6);
        EXPECT_FALSE(hasFlag(form().FLAG_net_ipv4_isp)) << c.name;
    }
}

TEST_F(InfosPanel, IPv4ValuesFollowTheLocalAddressAndTitlesThePublicOne) {
    // Earlier figures, so that what is kept shows.
    setNetwork(2003, fullV4, fullV6);

    Family noLocal = fullV4;
    noLocal.local.clear();
    setNetwork(2003, noLocal, fullV6);
    // One missing local address empties all six values, even though the public address and
    // provider were passed.
    EXPECT_EQ(ipv4Values(), QStringList({"", "", "", "", "", ""}));
    EXPECT_FALSE(hasFlag(form().FLAG_net_ipv4_isp));
    // The titles depend on the public address, which is still there, so they stay complete above
    // the empty values.
    EXPECT_EQ(ipv4Titles(),
              QStringList({key("IpLocalTitle"), key("GatewayTitle"), key("PublicAddressTitle"),
                           key("IspTitle"), key("AsnTitle"), key("PublicReverseTitle")}));

    Family noPublic = fullV4;
    noPublic.address.clear();
    setNetwork(2003, noPublic, fullV6);
    // This copy has its local address again, so the values return, and only the missing public
    // address is under test.
    EXPECT_EQ(form().TXT_net_ipv4_local->text(), "192.168.1.20");
    // Without a public address the ASN title is replaced while the local title is left as the
    // earlier call set it. On a fresh panel the local title would still be the placeholder dot.
    EXPECT_EQ(form().TITLE_net_ipv4_asn->text(), key("NotAvailable"));
    EXPECT_EQ(form().TITLE_net_ipv4_local->text(), key("IpLocalTitle")) << "kept from before";
}

TEST_F(InfosPanel, WithoutAPublicIPv6AddressTheBlockShowsOnlyNotAvailable) {
    setNetwork(2003, fullV4, fullV6);
    // Provider, ASN and country are still passed, so the empty rows result from the missing
    // address alone. Unlike the IPv4 block, this one also empties its other titles.
    Family none = fullV6;
    none.address.clear();
    setNetwork(2003, fullV4, none);
    EXPECT_EQ(
        texts({form().TITLE_net_ipv6_isp, form().TITLE_net_ipv6_asn, form().TITLE_net_ipv6_public,
               form().TXT_net_ipv6_isp, form().TXT_net_ipv6_asn, form().TXT_net_ipv6_public}),
        QStringList({"", key("NotAvailable"), "", "", "", ""}));
    EXPECT_FALSE(hasFlag(form().FLAG_net_ipv6_isp));
}

// The figures are set before the texts change, and no setter is called afterwards. The panel must
// therefore keep the raw values and rebuild the rows from them: the 2 stays while its unit becomes
// "Mio". The interface kind is no translated text and reads "Wifi" before and after.
TEST_F(InfosPanel, ALanguageChangeRewritesTitlesAndUnitsButKeepsTheFigures) {
    setSystem("Linux", "Linux / 6.1.0", 2 * kMebibyte, true);
    setNetwork(2001, fullV4, fullV6);
    const KeyTexts french(
        {{"RamTitle", "Mémoire"}, {"Yes", "Oui"}, {"UnitMio", "Mio"}, {"IspTitle", "Opérateur"}});
    // The new texts must be in force before this signal, because the panel looks its keys up again
    // in response to it.
    Q_EMIT window->updateLanguage();
    EXPECT_EQ(form().TITLE_hard_5->text(), "Mémoire");
    EXPECT_EQ(form().TXT_hard_4->text(), "Oui");
    EXPECT_EQ(form().TXT_hard_5->text(), "2 Mio");
    EXPECT_EQ(form().TITLE_net_ipv6_isp->text(), "Opérateur");
    EXPECT_EQ(form().TXT_net_type->text(), "Wifi");
    EXPECT_EQ(form().TXT_net_ipv4_local->text(), "192.168.1.20");
}

TEST_F(InfosPanel, TheControllerHandsOverTheEnginesDeviceAndNetwork) {
    engine->deviceRecord = RecordedEngine::fromJson<zelto::Device>(
        R"({"osType":"Linux","os":"Debian","osVersion":"12","kernelType":"Linux",)"
        R"("kernelVersion":"6.1.0","cpuArchitecture":"x86_64","cpuCores":4,)"
        R"("cpuFrequency":2400,"ram":8589934592,"systemModel":"X1"})");
    // The record has no IPv6 block at all, which the panel must treat like an empty address.
    engine->networkRecord = RecordedEngine::fromJson<zelto::Network>(
        R"({"type":2003,"name":"eth0","controllerName":"Intel",)"
        R"("ipV4":{"addressLocal":"10.0.0.2","address":"198.51.100.4","ispName":"ISP",)"
        R"("ispCountry":"DE","asn":"AS3320"}})");
    // The device arrives through an engine event and the network through a separate refresh. Both
    // records must be set before these calls, and the labels are expected to be up to date as soon
    // as they return.
    controller().receiveFromEngine(zelto::ZeltoEventDeviceUpdated);
    controller().refreshNetworkInfo();

    EXPECT_EQ(form().TXT_hard_3->text(), "x86_64 / 4x2400MHz");
    // 8589934592 bytes are 8192 * 1048576.
    EXPECT_EQ(form().TXT_hard_5->text(), "8192 " + key("UnitMio"));
    EXPECT_EQ(form().TXT_hard_6->text(), "X1");
    EXPECT_EQ(form().LOGO_hard_0->text(), QString(QChar(0xE07D)));
    // The controller joins the two names, with the adapter's first and the interface's in
    // brackets.
    EXPECT_EQ(form().TXT_net_interface->text(), "Intel [eth0]");
    EXPECT_EQ(form().TXT_net_ipv4_isp->text(), "ISP");
    EXPECT_TRUE(hasFlag(form().FLAG_net_ipv4_isp));
    EXPECT_EQ(form().TITLE_net_ipv6_asn->text(), key("NotAvailable"));
}

}  // namespace
