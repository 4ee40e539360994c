/*
 * Two separate TLS paths get the same extra authority here. Qt network requests take it through an
 * SSL configuration, which can be used for one request or installed as the default. A web page
 * takes it through its certificate error signal, whose chain is verified again with OpenSSL
 * against the default paths plus the extra file. The OpenSSL objects sit in smart pointers, so an
 * early refusal frees whatever was built so far.
 */
#include "app/web_service/program_trust.h"

#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <QByteArray>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <memory>

#include "app/stores/built_in_settings.h"

namespace app {
namespace {

struct X509Free {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
struct StoreFree {
    void operator()(X509_STORE* store) const { X509_STORE_free(store); }
};
struct ContextFree {
    void operator()(X509_STORE_CTX* context) const { X509_STORE_CTX_free(context); }
};
// Frees the certificates together with the stack, so a certificate must belong to the stack alone
// once it is pushed.
struct StackFree {
    void operator()(STACK_OF(X509) * stack) const { sk_X509_pop_free(stack, X509_free); }
};
using X509Ptr = std::unique_ptr<X509, X509Free>;

// Goes through DER, the form both libraries share. d2i_X509 moves the pointer it is given, hence
// the separate variable; the result is null when the bytes don't parse.
X509Ptr fromQt(const QSslCertificate& certificate) {
    const QByteArray der = certificate.toDer();
    const auto* bytes = reinterpret_cast<const unsigned char*>(der.constData());
    return X509Ptr(d2i_X509(nullptr, &bytes, der.size()));
}

}  // namespace

QSslConfiguration programSslConfiguration() {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    const QString extra = built_in::extraCaFile();
    if (!extra.isEmpty()) {
        // A file that can't be read adds nothing here, whereas in chainIsTrusted it makes the
        // answer false.
        configuration.addCaCertificates(extra, QSsl::Pem);
    }
    return configuration;
}

void trustProgramCertificates() {
    QSslConfiguration::setDefaultConfiguration(programSslConfiguration());
}

bool chainIsTrusted(const QList<QSslCertificate>& chain, const QString& host) {
    if (chain.isEmpty() || host.isEmpty()) {
        return false;
    }
    std::unique_ptr<X509_STORE, StoreFree> store(X509_STORE_new());
    if (!store || X509_STORE_set_default_paths(store.get()) != 1) {
        return false;
    }
    const QString extra = built_in::extraCaFile();
    if (!extra.isEmpty() &&
        X509_STORE_load_file(store.get(), extra.toLocal8Bit().constData()) != 1) {
        return false;
    }
    const X509Ptr leaf = fromQt(chain.front());
    std::unique_ptr<STACK_OF(X509), StackFree> intermediates(sk_X509_new_null());
    if (!leaf || !intermediates) {
        return false;
    }
    // Certificates after the leaf only help to build a path; being sent by the server does not
    // make them authorities.
    for (qsizetype i = 1; i < chain.size(); ++i) {
        X509Ptr next = fromQt(chain[i]);
        if (!next || sk_X509_push(intermediates.get(), next.get()) == 0) {
            return false;
        }
        next.release();  // the stack owns it now
    }
    std::unique_ptr<X509_STORE_CTX, ContextFree> context(X509_STORE_CTX_new());
    if (!context ||
        X509_STORE_CTX_init(context.get(), store.get(), leaf.get(), intermediates.get()) != 1 ||
        X509_verify_cert(context.get()) != 1) {
        return false;
    }
    const QByteArray name = host.toUtf8();
    // X509_verify_cert was given no host, so the name is matched separately, as DNS name or as IP
    // address. Both calls can return negative errors, hence the comparison with 1.
    return X509_check_host(leaf.get(), name.constData(), name.size(), 0, nullptr) == 1 ||
           X509_check_ip_asc(leaf.get(), name.constData(), 0) == 1;
}

void applyProgramTrust(QWebEnginePage* page) {
    QObject::connect(page, &QWebEnginePage::certificateError, page,
                     [](const QWebEngineCertificateError& error) {
                         QWebEngineCertificateError answer = error;
                         // An error that can't be overridden is refused without looking at the
                         // chain.
                         if (error.isOverridable() &&
                             chainIsTrusted(error.certificateChain(), error.url().host())) {
                             answer.acceptCertificate();
                         } else {
                             answer.rejectCertificate();
                         }
                     });
}

}  // namespace app
