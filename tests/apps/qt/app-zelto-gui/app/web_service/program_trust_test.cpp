/*
 * Checks which certificate chains the program accepts for a host, and that an extra authority
 * joins the process's default TLS configuration. The authority comes from the file named in
 * ZELTO_EXTRA_CA_FILE, which has to be set before the tested call, so each check holds it in a
 * scoped variable. One shared test authority supplies both that file and the leaves, so what is
 * presented and what it is judged against belong together.
 */
#include "app/web_service/program_trust.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>
#include <optional>

#include "support/peers/test_ca.h"
#include "support/scoped_env.h"

namespace {

using zelto_test::peers::Leaf;
using zelto_test::peers::TestCa;

// Parses the PEM text of the chosen leaf; Qt returns an empty list if it finds no certificate in
// it.
QList<QSslCertificate> chainOf(Leaf leaf) {
    const auto ca = TestCa::shared();
    return QSslCertificate::fromData(QByteArray::fromStdString(ca->leaf(leaf).certificate_pem),
                                     QSsl::Pem);
}

// A web view's certificate error is overridden only for a chain that leads to
// the extra authority and names the host asked for.
TEST(ProgramTrust, AChainIsTrustedOnlyThroughTheExtraAuthorityForTheNamesItCarries) {
    const auto ca = TestCa::shared();
    // The last row repeats the first without the extra authority, so that alone turns acceptance
    // into refusal.
    const struct {
        const char* name;
        Leaf leaf;
        const char* host;
        bool extraAuthority;
        bool trusted;
    } cases[] = {
        {"the local peers' address", Leaf::good, "127.0.0.1", true, true},
        {"its host name", Leaf::good, "localhost", true, true},
        {"its IPv6 address", Leaf::good, "::1", true, true},
        {"another host", Leaf::good, "www.example.org", true, false},
        {"a leaf for another name", Leaf::wrong_name, "127.0.0.1", true, false},
        {"a leaf signed by itself", Leaf::self_signed, "127.0.0.1", true, false},
        {"no extra authority", Leaf::good, "127.0.0.1", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zelto_test::ScopedEnv extra{"ZELTO_EXTRA_CA_FILE",
                                    c.extraAuthority ? std::optional(ca->ca_file()) : std::nullopt};
        EXPECT_EQ(app::chainIsTrusted(chainOf(c.leaf), QString::fromUtf8(c.host)), c.trusted);
    }
    // The authority is set again so that the two refusals below come from the empty chain and the
    // empty host name.
    zelto_test::ScopedEnv extra{"ZELTO_EXTRA_CA_FILE", ca->ca_file()};
    EXPECT_FALSE(app::chainIsTrusted({}, "127.0.0.1"));
    EXPECT_FALSE(app::chainIsTrusted(chainOf(Leaf::good), QString()));
}

// The default configuration of the process gains the extra authority.
TEST(ProgramTrust, TheProcessDefaultCarriesTheExtraAuthority) {
    const auto ca = TestCa::shared();
    zelto_test::ScopedEnv extra{"ZELTO_EXTRA_CA_FILE", ca->ca_file()};
    const QList<QSslCertificate> authority =
        QSslCertificate::fromData(QByteArray::fromStdString(ca->ca_certificate_pem()), QSsl::Pem);
    // A hard stop, because front() on an empty list further down would be undefined.
    ASSERT_EQ(authority.size(), 1);
    const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
    app::trustProgramCertificates();
    // The answer is stored first so that the earlier default is back in place before it is judged.
    const bool trusted =
        QSslConfiguration::defaultConfiguration().caCertificates().contains(authority.front());
    // Other tests of this program expect the process's own default.
    QSslConfiguration::setDefaultConfiguration(before);
    EXPECT_TRUE(trusted);
}

}  // namespace
