// The certificates the program trusts: the system's store plus the PEM file
// named by ZELTO_EXTRA_CA_FILE, as the engine does, so that a deployment (or
// the local peers' test CA) can add its own authority.
#pragma once

#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>

class QWebEnginePage;

namespace app {

// The default TLS configuration with the extra authority added.
QSslConfiguration programSslConfiguration();

// Makes programSslConfiguration() the default of every network access of the
// process (pictures, tiles, downloads). Called once at start.
void trustProgramCertificates();

// True when `chain` (leaf first) leads to an authority of the program's trust
// and its leaf names `host`.
bool chainIsTrusted(const QList<QSslCertificate>& chain, const QString& host);

// A web view verifies certificates with its own store, which knows nothing of
// the extra authority: a certificate error of `page` is overridden when the
// chain is trusted by the program for the page's host, and refused otherwise.
void applyProgramTrust(QWebEnginePage* page);

}  // namespace app
